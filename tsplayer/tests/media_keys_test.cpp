// Media keys over the session bus, on the real media layer (silent driver).
// Runs under its own session bus (dbus-run-session) and drives the program
// with dbus-send, as a desktop's media controls would.
#include "frm_main.h"
#include "media_keys.h"
#include "support/test_signal.h"

#include "platform/recording_dialogs.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;
using Mode = PlayerMode;
// QTest::addColumn<Mode> and QFETCH carry the enum in a QVariant, which needs this declaration. It
// has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(platform::PlayerMode)

namespace {
// The bus name the player is expected to own while a recording is open. theNameFollowsTheRecording
// covers the case where it is already taken.
const QString Name = QStringLiteral("org.mpris.MediaPlayer2.quorana");

// The threads of this process by name: Qt's bus connection runs in one
// called "QDBusConnection".
QStringList threadNames()
{
    QStringList names;
    // Linux only: every entry in this folder is the id of one running thread, and its "comm" file
    // holds the thread's name. The kernel cuts such names to 15 characters, which
    // "QDBusConnection" just fits.
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // A thread may end between the listing and the open, so a file that cannot be opened is
        // left out. The kernel ends the name with a line break, which trimmed() removes.
        if (comm.open(QIODevice::ReadOnly))
            names << QString::fromUtf8(comm.readAll()).trimmed();
    }
    return names;
}

// Runs dbus-send, serving the call in this process's event loop while it
// waits; returns its output, or "<failed: ...>".
QString dbusSend(const QStringList& arguments)
{
    QProcess p;
    // With --print-reply dbus-send waits for the answer and exits with an error code if the call
    // is refused, which the exit check below relies on.
    p.start(QStringLiteral("dbus-send"), QStringList{QStringLiteral("--session"), QStringLiteral("--print-reply")} + arguments);
    // qWaitFor keeps the event loop running. The called object lives in this same thread, so a
    // blocking waitForFinished() would keep it from answering and dbus-send would wait in vain.
    if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 30000))
        return QStringLiteral("<failed: dbus-send did not end>");
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()));
    return out;
}

bool nameOwned(const QString& name)
{
    // Asks the bus daemon itself and not the player, so it works whether or not the player is on
    // the bus. Failure text from dbusSend holds no "boolean true" and so counts as not owned.
    return dbusSend({QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                     QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + name})
        .contains(QStringLiteral("boolean true"));
}
} // namespace

// Each test builds its own RecordingDialogs and then its own form, in that order, so the dialogs
// are destroyed last and outlive the form that asks them. Most then open the same lesson, act
// through dbus-send and compare the player's state inside the process with what the bus reports.
class MediaKeysTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Paths set once by initTestCase. openLesson opens the notes, whose first line names the
    // recording.
    QString recording;
    QString notes;

    // A small file in the test's folder.
    QString put(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // Ends the whole run on failure: QVERIFY leaves its function with a bare return, so it
        // cannot be used where a path must be returned.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Calls a method of the player interface.
    QString call(const QString& method, const QStringList& arguments = {}, const QString& name = Name)
    {
        // The arguments are in dbus-send's own "type:value" form, such as "int64:5000000" or
        // "objpath:/some/path". A name other than the default is needed when the player runs under
        // its instance name.
        return dbusSend(QStringList{QStringLiteral("--dest=") + name, QStringLiteral("/org/mpris/MediaPlayer2"),
                                    QStringLiteral("org.mpris.MediaPlayer2.Player.") + method}
                        + arguments);
    }
    // A property of `interface` as dbus-send prints it.
    QString property(const QString& name, const QString& interface = QStringLiteral("org.mpris.MediaPlayer2.Player"))
    {
        // The result is printed text, with the value wrapped in a variant, so callers look for
        // fragments such as "boolean true" instead of comparing the whole.
        return dbusSend({QStringLiteral("--dest=") + Name, QStringLiteral("/org/mpris/MediaPlayer2"),
                         QStringLiteral("org.freedesktop.DBus.Properties.Get"), QStringLiteral("string:") + interface,
                         QStringLiteral("string:") + name});
    }
    qint64 positionOnBus()
    {
        // The bus counts in microseconds, the player in milliseconds: 20000 in the player reads
        // 20000000 here. If the call fails there is no number to match and the result is -1, which
        // no comparison in these tests expects.
        const auto m = QRegularExpression(QStringLiteral("int64 (-?\\d+)")).match(property(QStringLiteral("Position")));
        return m.hasMatch() ? m.captured(1).toLongLong() : -1;
    }

    // The notes opened with "&Öppna..." in the shown window; their link line
    // opens the recording.
    void openLesson(RecordingDialogs& dialogs, TfrmMain& form)
    {
        // A failed check in this helper returns from the helper only. The failure is recorded, but
        // the calling test goes on with its next line.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The answer to the file dialog is queued first, because the click asks for it at once. By
        // the time click() returns the recording has to be open and stopped.
        dialogs.files.push_back(notes);
        form.Open1->click();
        QCOMPARE(form.MediaPlayer1.mode(), Mode::Stopped);
    }

    // Expects a freshly opened, stopped recording, as openLesson leaves it. Paused is reached by
    // way of Playing, since there is nothing to pause before that. Starting may take a while and
    // is waited for, while the pause has to show at once.
    void bringTo(TfrmMain& form, Mode mode)
    {
        if (mode == Mode::Stopped)
            return;
        form.cmdPlay->click();
        QTRY_COMPARE_WITH_TIMEOUT(form.MediaPlayer1.mode(), Mode::Playing, 20000);
        if (mode == Mode::Paused)
            form.MediaPlayer1.pause();
        QCOMPARE(form.MediaPlayer1.mode(), mode);
    }

private slots:
    void initTestCase()
    {
        // If this fails, Qt Test runs none of the test functions, so a missing session bus gives
        // one clear failure instead of many.
        QVERIFY(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"));
        recording = dir.filePath("lektion.wav");
        // The 90 seconds matter to the tests below: metadataNamesTheNotes expects exactly this
        // length, and the seek rows use 91 s as a place beyond the end and 60 s as one inside.
        writeTone(recording, SignalKind::Wav, 90.0);
        // The link holds the full path, so finding the recording does not depend on the current
        // folder.
        notes = put("lektion.txt", "LJUDFIL=" + recording.toLocal8Bit() + "\r\n00:00:05 Hej\r\n");
    }

    // Runs first: the bus connection, once made, lasts as long as the process.
    void nothingIsOfferedBeforeARecordingOpens()
    {
        RecordingDialogs dialogs;
        TfrmMain form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Notes without a recording open nothing either.
        form.LoadTextFile(put("utan_ljud.txt", "00:00:05 Hej\r\n"));
        // mediaKeys() is null until a recording opens, so the other tests use it only after
        // openLesson.
        QVERIFY(!form.mediaKeys());
        QVERIFY(!threadNames().contains(QStringLiteral("QDBusConnection")));
        // Safe to ask at this point, since dbus-send is a process of its own and its connection
        // adds no bus thread here.
        QVERIFY(!nameOwned(Name));

        openLesson(dialogs, form);
        QVERIFY(threadNames().contains(QStringLiteral("QDBusConnection")));
        QVERIFY(nameOwned(Name));
        QCOMPARE(form.mediaKeys()->serviceName(), Name);
        QCOMPARE(dialogs.texts(), QStringList());
    }

    void mediaKeysDriveThePlayer_data()
    {
        // A row gives the mode to start from, the method to call, the mode expected afterwards and
        // the text PlaybackStatus must then show. Rows with the same mode before and after check
        // that a call with nothing to do changes nothing, such as Pause while stopped, which must
        // not start or open anything.
        QTest::addColumn<Mode>("before");
        QTest::addColumn<QString>("method");
        QTest::addColumn<Mode>("after");
        QTest::addColumn<QString>("status");
        QTest::newRow("play/pause while stopped plays") << Mode::Stopped << "PlayPause" << Mode::Playing << "Playing";
        QTest::newRow("play/pause while playing pauses") << Mode::Playing << "PlayPause" << Mode::Paused << "Paused";
        QTest::newRow("play/pause while paused resumes") << Mode::Paused << "PlayPause" << Mode::Playing << "Playing";
        QTest::newRow("play while stopped") << Mode::Stopped << "Play" << Mode::Playing << "Playing";
        QTest::newRow("play while paused resumes") << Mode::Paused << "Play" << Mode::Playing << "Playing";
        QTest::newRow("play while playing goes on") << Mode::Playing << "Play" << Mode::Playing << "Playing";
        QTest::newRow("pause while playing") << Mode::Playing << "Pause" << Mode::Paused << "Paused";
        QTest::newRow("pause while paused stays paused") << Mode::Paused << "Pause" << Mode::Paused << "Paused";
        QTest::newRow("pause while stopped stays stopped") << Mode::Stopped << "Pause" << Mode::Stopped << "Stopped";
        QTest::newRow("stop while playing") << Mode::Playing << "Stop" << Mode::Stopped << "Stopped";
        QTest::newRow("stop while paused") << Mode::Paused << "Stop" << Mode::Stopped << "Stopped";
    }
    void mediaKeysDriveThePlayer()
    {
        QFETCH(Mode, before);
        QFETCH(QString, method);
        QFETCH(Mode, after);
        QFETCH(QString, status);
        RecordingDialogs dialogs;
        TfrmMain form({});
        openLesson(dialogs, form);
        bringTo(form, before);
        // Taken after bringTo, so that only the effect of the bus call is compared and not that of
        // the Play button.
        const QString text = form.Memo1->text();
        const bool modified = form.FModified;

        QVERIFY(!call(method).startsWith(u"<failed"));
        // Compared without waiting: the mode must already have changed when dbus-send has its
        // reply.
        QCOMPARE(form.MediaPlayer1.mode(), after);
        QVERIFY(property(QStringLiteral("PlaybackStatus")).contains(QStringLiteral("string \"%1\"").arg(status)));
        // A media key pastes nothing and asks nothing.
        QCOMPARE(form.Memo1->text(), text);
        QCOMPARE(form.FModified, modified);
        QCOMPARE(dialogs.texts(), QStringList());
    }

    // "Stopp" leaves the recording where it stood, and play goes on from there.
    void stopKeepsThePlace()
    {
        RecordingDialogs dialogs;
        TfrmMain form({});
        openLesson(dialogs, form);
        // Set while stopped, so the first play has to start from 30 s and not from the beginning.
        form.MediaPlayer1.setPosition(30000);
        QVERIFY(!call(QStringLiteral("PlayPause")).startsWith(u"<failed"));
        // Waits until playback has really moved on. Without this the stop could come while the
        // position is still 30000, and the strict check after it would fail.
        QTRY_VERIFY_WITH_TIMEOUT(form.MediaPlayer1.position() > 30000, 20000);
        QVERIFY(!call(QStringLiteral("Stop")).startsWith(u"<failed"));
        const qint32 stoppedAt = form.MediaPlayer1.position();
        QVERIFY(stoppedAt > 30000);
        // An exact comparison is possible because nothing moves while stopped. If it stopped at
        // 30250 ms, the bus must say 30250000.
        QCOMPARE(positionOnBus(), qint64(stoppedAt) * 1000);
        QVERIFY(!call(QStringLiteral("Play")).startsWith(u"<failed"));
        QCOMPARE(form.MediaPlayer1.mode(), Mode::Playing);
        // Playback goes on while dbus-send finishes, so only a range can be checked. The lower
        // limit shows it did not start over, and the upper one leaves 10 s for a slow machine.
        QVERIFY(form.MediaPlayer1.position() >= stoppedAt);
        QVERIFY(form.MediaPlayer1.position() < stoppedAt + 10000);
    }

    void seekingMovesWithinTheRecording_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<qint32>("expected"); // ms, from 20 s; -1: where it was
        QTest::addColumn<Mode>("after");
        // Seek takes an offset in microseconds, not a place: 20000 ms plus 5000000 us, which is
        // 5000 ms, gives 25000 ms.
        QTest::newRow("seek forward 5 s") << "Seek" << QStringList{"int64:5000000"} << 25000 << Mode::Stopped;
        QTest::newRow("seek back 10 s") << "Seek" << QStringList{"int64:-10000000"} << 10000 << Mode::Stopped;
        // 20 s less 60 s would be -40 s, so the position is held at 0. This counts as a move and
        // is announced.
        QTest::newRow("seek back past the start") << "Seek" << QStringList{"int64:-60000000"} << 0 << Mode::Stopped;
        // 20 s plus 600 s lies far past the 90 s of the recording. The -1 means the position is
        // expected to stay at 20 s, with no seeked signal, not to jump to the end.
        QTest::newRow("seek past the end stops there") << "Seek" << QStringList{"int64:600000000"} << -1 << Mode::Stopped;
        // SetPosition takes an absolute place, so 42500000 us is 42500 ms wherever the recording
        // stood. "<track>" stands for the track id, which is known only once the recording is
        // open.
        QTest::newRow("set position") << "SetPosition" << QStringList{"objpath:<track>", "int64:42500000"} << 42500 << Mode::Stopped;
        // A request for a track other than the open one has to be ignored, even though the place
        // itself lies within the recording.
        QTest::newRow("set position of another track") << "SetPosition" << QStringList{"objpath:/annan/inspelning", "int64:42500000"} << -1 << Mode::Stopped;
        QTest::newRow("set position beyond the length") << "SetPosition" << QStringList{"objpath:<track>", "int64:91000000"} << -1 << Mode::Stopped;
        QTest::newRow("set position below zero") << "SetPosition" << QStringList{"objpath:<track>", "int64:-1"} << -1 << Mode::Stopped;
    }
    void seekingMovesWithinTheRecording()
    {
        QFETCH(QString, method);
        QFETCH(QStringList, arguments);
        QFETCH(qint32, expected);
        QFETCH(Mode, after);
        RecordingDialogs dialogs;
        TfrmMain form({});
        openLesson(dialogs, form);
        form.MediaPlayer1.setPosition(20000);
        arguments.replaceInStrings(QStringLiteral("<track>"), form.mediaKeys()->trackId());
        // Made after the position is set to 20 s, so it counts only signals caused by the bus
        // call.
        QSignalSpy seeked(form.mediaKeys(), &MediaKeys::seeked);

        // Ignored requests must also get a normal reply. They show only in the unchanged position
        // and in the absence of a signal.
        QVERIFY(!call(method, arguments).startsWith(u"<failed"));
        QCOMPARE(form.MediaPlayer1.mode(), after);
        QCOMPARE(form.MediaPlayer1.position(), expected < 0 ? 20000 : expected);
        QCOMPARE(positionOnBus(), qint64(form.MediaPlayer1.position()) * 1000);
        QCOMPARE(seeked.size(), expected < 0 ? 0 : 1);
        QCOMPARE(dialogs.texts(), QStringList());
    }

    // A seek while the recording plays goes on playing from the new place.
    void seekWhilePlayingPlaysOn()
    {
        RecordingDialogs dialogs;
        TfrmMain form({});
        openLesson(dialogs, form);
        bringTo(form, Mode::Playing);
        QVERIFY(!call(QStringLiteral("SetPosition"), {QStringLiteral("objpath:") + form.mediaKeys()->trackId(),
                                                      QStringLiteral("int64:60000000")})
                     .startsWith(u"<failed"));
        QCOMPARE(form.MediaPlayer1.mode(), Mode::Playing);
        // Playback had only just begun near the start, so reaching 60 s takes the seek. The 10 s
        // above it allow for what is played before the check.
        QVERIFY(form.MediaPlayer1.position() >= 60000);
        QVERIFY(form.MediaPlayer1.position() < 70000);
    }

    void metadataNamesTheNotes()
    {
        RecordingDialogs dialogs;
        TfrmMain form({});
        openLesson(dialogs, form);
        const QString data = property(QStringLiteral("Metadata"));
        // The title is the file name of the notes, not of the recording "lektion.wav". The pattern
        // allows any white space between the parts because dbus-send spreads a dictionary entry
        // over several lines.
        QVERIFY2(data.contains(QRegularExpression(QStringLiteral(
                     "string \"xesam:title\"\\s+variant\\s+string \"lektion.txt\""))), qPrintable(data));
        // 90 s in microseconds.
        QVERIFY2(data.contains(QRegularExpression(QStringLiteral("string \"mpris:length\"\\s+variant\\s+int64 90000000"))),
                 qPrintable(data));
        QVERIFY2(data.contains(QStringLiteral("object path \"%1\"").arg(form.mediaKeys()->trackId())), qPrintable(data));
        for (const char* can : {"CanPlay", "CanPause", "CanSeek", "CanControl"})
            QVERIFY2(property(can).contains(QStringLiteral("boolean true")), qPrintable(can));
        QVERIFY(property(QStringLiteral("CanGoNext")).contains(QStringLiteral("boolean false")));
        QVERIFY(property(QStringLiteral("Identity"), QStringLiteral("org.mpris.MediaPlayer2")).contains(u"string \""));

        // Another recording is another track.
        const QString first = form.mediaKeys()->trackId();
        const QString other = dir.filePath("annan.wav");
        writeTone(other, SignalKind::Wav, 3.0);
        dialogs.files.push_back(other);
        form.cmdSelectPlayFile->click();
        // The id has to differ so that a SetPosition meant for the earlier recording no longer
        // matches, as in the "another track" row above.
        QVERIFY(form.mediaKeys()->trackId() != first);
        QVERIFY(property(QStringLiteral("Metadata")).contains(QStringLiteral("int64 3000000")));
    }

    // Raise brings a minimised window back as it was, maximised or not.
    void raiseBringsTheWindowBack()
    {
        RecordingDialogs dialogs;
        TfrmMain form({});
        openLesson(dialogs, form);
        // Both flags are set at once, so Raise must clear the minimised one and keep the maximised
        // one.
        form.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
        QVERIFY(!dbusSend({QStringLiteral("--dest=") + Name, QStringLiteral("/org/mpris/MediaPlayer2"),
                           QStringLiteral("org.mpris.MediaPlayer2.Raise")})
                     .startsWith(u"<failed"));
        QCOMPARE(form.windowState(), Qt::WindowMaximized);
        QVERIFY(form.isVisible());
    }

    // The desktop's controls follow what the buttons and the recording do.
    void changesByTheButtonsAreAnnounced()
    {
        RecordingDialogs dialogs;
        TfrmMain form({});
        openLesson(dialogs, form);
        // A connection of its own makes the test a separate client, so the signals it sees have
        // gone over the bus as they would to a desktop.
        QDBusConnection watcher = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("watcher"));
        QVERIFY(watcher.connect(Name, QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.freedesktop.DBus.Properties"),
                                QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList))));
        // Drops anything recorded before the click, so that only the buttons' changes count.
        changedStatuses.clear();
        form.cmdPlay->click();
        // Signals are delivered through the event loop, so their arrival has to be waited for.
        QTRY_VERIFY_WITH_TIMEOUT(changedStatuses.contains(QStringLiteral("Playing")), 20000);
        form.cmdStop->click();
        QTRY_VERIFY_WITH_TIMEOUT(changedStatuses.contains(QStringLiteral("Stopped")), 20000);
        watcher.disconnect(Name, QStringLiteral("/org/mpris/MediaPlayer2"), QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), this, SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
    }

    // The name is given up when no recording is open any more, and a name
    // that another player holds leaves this one an instance name of its own.
    void theNameFollowsTheRecording()
    {
        QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("other"));
        // Takes the name before the form can, which forces the player to fall back on its instance
        // name.
        QVERIFY(other.registerService(Name));
        {
            // The inner block ends the form's life before the other connection gives the name up.
            RecordingDialogs dialogs;
            TfrmMain form({});
            openLesson(dialogs, form);
            // The process id keeps the name unique: process 4711 would get a name ending in
            // ".instance4711".
            const QString instance = Name + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
            QCOMPARE(form.mediaKeys()->serviceName(), instance);
            QVERIFY(!call(QStringLiteral("PlayPause"), {}, instance).startsWith(u"<failed"));
            QCOMPARE(form.MediaPlayer1.mode(), Mode::Playing);

            // The file has the first letters of a wave file but no valid content. The failed load
            // also closes the recording that was playing, and with it the instance name must go.
            form.LoadSoundFile(put("trasig.wav", "RIFF nothing more"));
            QCOMPARE(form.MediaPlayer1.mode(), Mode::NotOpen);
            QVERIFY(!nameOwned(instance));
            QCOMPARE(dialogs.texts().size(), 1); // the load message, and no other
        }
        QVERIFY(other.unregisterService(Name));
        QDBusConnection::disconnectFromBus(QStringLiteral("other"));
    }

public slots:
    // Public, because Qt Test takes private slots for test functions. The signature has to match
    // the SLOT() text in changesByTheButtonsAreAnnounced exactly, as that is looked up by name at
    // run time.
    void propertiesChanged(const QString& interface, const QVariantMap& changed, const QStringList&)
    {
        // The signal serves all interfaces of the object and may carry other properties, so only a
        // player status is recorded.
        if (interface == QLatin1String("org.mpris.MediaPlayer2.Player") && changed.contains(QStringLiteral("PlaybackStatus")))
            changedStatuses << changed.value(QStringLiteral("PlaybackStatus")).toString();
    }

private:
    // Statuses in order of arrival, filled by propertiesChanged while the test waits in the event
    // loop.
    QStringList changedStatuses;
};

// Creates a full application object, which the windows and buttons need.
QTEST_MAIN(MediaKeysTest)
#include "media_keys_test.moc"
