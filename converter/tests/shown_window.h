#pragma once

#include "omvandlare.h"

#include <platform/recording_dialogs.h>

#include <QLineEdit>
#include <QTest>

// The converter's window shown and active, with its boxes recorded, as a
// user meets it.
struct ShownWindow {
    platform::RecordingDialogs dialogs;
    TForm1 form;

    ShownWindow()
    {
        form.show();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form, 30000))
            qWarning("window did not become active");
    }

    // Types into a field as a user does: over what it held; nothing typed
    // is a Backspace.
    void type(QLineEdit* field, const QString& text)
    {
        field->setFocus(Qt::MouseFocusReason);
        field->selectAll();
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClicks(field, text);
    }
};
