// What a one-line field takes from the user: the first line of a paste or a
// drop, within the field's typing limit, by every route a text comes in.
#include "platform/line_edit_filter.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

using namespace platform;

// Runs each paste row by three routes on a fresh field and expects the same text and caret from
// all of them, so a rule applied to key presses alone would show up.
class LineEditFilterTest : public QObject {
    Q_OBJECT

    enum Route { CtrlV, MenuPaste, Drop };

    // Puts `text` into the field at its caret, replacing the selection.
    static void putIn(QLineEdit& field, Route route, const QString& text)
    {
        switch (route) {
        case CtrlV:
            QGuiApplication::clipboard()->setText(text);
            QTest::keySequence(&field, QKeySequence::Paste);
            break;
        case MenuPaste: // the context menu's and the middle button's way in
            QGuiApplication::clipboard()->setText(text);
            // Calls the slot directly, with no key event for a filter to see.
            field.paste();
            break;
        case Drop: {
            QMimeData data;
            data.setText(text);
            // The centre lies to the right of the short texts used here, so QLineEdit maps the
            // point to the end of the text, where the other routes have their caret.
            const QPoint at = field.rect().center();
            // The order matters: QApplication passes a move or a drop on only to a widget that
            // accepted the enter before it.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&field, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&field, &move);
            QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(&field, &drop);
            break;
        }
        }
    }

private slots:
    void aPasteKeepsItsFirstLine_data()
    {
        QTest::addColumn<int>("maximum"); // 0: no typing limit
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("after");
        QTest::newRow("lf") << 0 << "" << "12\n3" << "12";
        QTest::newRow("cr lf") << 0 << "" << "12\r\n3" << "12";
        QTest::newRow("lone cr") << 0 << "" << "12\r3" << "12";
        QTest::newRow("line separator") << 0 << "" << "12" + QString(QChar::LineSeparator) + "3" << "12";
        QTest::newRow("into a text") << 0 << "ab" << "12\n3" << "ab12";
        // The first line is empty, so nothing is added.
        QTest::newRow("break first") << 0 << "ab" << "\n12" << "ab";
        QTest::newRow("one line as it is") << 0 << "ab" << "12 3" << "ab12 3";
        QTest::newRow("first line within the limit") << 4 << "" << "12\n3456" << "12";
        // One of four places is taken, so three characters of "12345" fit: "a" + "123".
        QTest::newRow("first line cut to the limit") << 4 << "a" << "12345\n6" << "a123";
        QTest::newRow("full field") << 4 << "abcd" << "1\n2" << "abcd";
    }

    void aPasteKeepsItsFirstLine()
    {
        QFETCH(int, maximum);
        QFETCH(QString, before);
        QFETCH(QString, pasted);
        QFETCH(QString, after);
        for (Route route : {CtrlV, MenuPaste, Drop}) {
            QLineEdit field;
            if (maximum)
                new LineEditFilter(&field, maximum);
            else
                new LineEditFilter(&field);
            field.setText(before);
            field.show();
            QVERIFY(QTest::qWaitForWindowExposed(&field));
            field.setFocus();
            // Puts the caret at the end without selecting, so the paste appends instead of
            // replacing.
            field.end(false);
            putIn(field, route, pasted);
            QCOMPARE(field.text(), after);
            QCOMPARE(field.cursorPosition(), after.size());
        }
    }

    // The program itself may still set any text.
    void theProgramsOwnTextIsKept()
    {
        QLineEdit field;
        new LineEditFilter(&field, 4);
        // Nine characters with a line break against a limit of 4. QLineEdit's own maxLength would
        // cut this text, so the limit cannot simply be set there.
        field.setText("12\n345678");
        QCOMPARE(field.text(), "12\n345678");
    }
};

// Widgets and the clipboard need a full QApplication, which this macro creates.
QTEST_MAIN(LineEditFilterTest)
#include "line_edit_filter_test.moc"
