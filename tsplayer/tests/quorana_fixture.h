#pragma once
// A main window on scripted dialogs and a recording sound system, with a
// temporary folder for notes and sound files and a state folder of its own
// for the recovery copies.
#include "frm_main.h"

#include "platform/recording_dialogs.h"
#include "platform/recording_media_backend.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <memory>

// Key presses as a Swedish keyboard sends them: letters beyond ASCII
// included, Enter for a line break.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

struct QuoranaFixture {
    platform::RecordingDialogs dialogs;
    platform::RecordingMediaBackend sound;
    QTemporaryDir dir;
    const QByteArray outerStateHome = qgetenv("XDG_STATE_HOME");
    std::unique_ptr<TfrmMain> form;

    // `stateHome`, when given, is shared with other windows (and processes);
    // by default a folder of this fixture's own.
    explicit QuoranaFixture(const QStringList& arguments = {}, const QString& stateHome = {})
    {
        sound.defaultLength = 600000; // ten minutes
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.isEmpty() ? path("state") : stateHome));
        form = std::make_unique<TfrmMain>(arguments);
    }
    ~QuoranaFixture()
    {
        form.reset();
        qputenv("XDG_STATE_HOME", outerStateHome);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    QString put(const QString& name, const QByteArray& bytes)
    {
        QFile f(path(name));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path(name)));
        return path(name);
    }

    QByteArray bytesOf(const QString& name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }

    // A sound file on disk (the recording backend never reads it) of `ms`.
    QString soundFile(const QString& name, std::int32_t ms)
    {
        const QString p = put(name, "RIFF");
        sound.lengths[p] = ms;
        return p;
    }

    // Where the last seek of the player went, -1 when it never moved.
    std::int32_t lastSeek() const
    {
        for (auto it = sound.events.rbegin(); it != sound.events.rend(); ++it)
            if (it->op == platform::RecordingMediaBackend::Op::Seek)
                return it->ms;
        return -1;
    }
    // Double-clicks just after the first character of `stamp` in the shown notes.
    void doubleClick(const QString& stamp)
    {
        const int at = form->Memo1->text().indexOf(stamp);
        QVERIFY(at >= 0);
        QTextCursor c(form->Memo1->document());
        c.setPosition(at + 1);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get(), 30000));
        form->Memo1->ensureCursorVisible();
        const QPoint p = form->Memo1->cursorRect(c).center();
        QTest::mouseDClick(form->Memo1->viewport(), Qt::LeftButton, {}, p);
    }

    int count(platform::RecordingMediaBackend::Op op) const
    {
        int n = 0;
        for (const auto& e : sound.events)
            n += e.op == op;
        return n;
    }
};
