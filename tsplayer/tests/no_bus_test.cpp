// Quorana on a desktop without a session bus: a recording opens and plays
// as it always did, with no message, and no bus daemon is started for it.
#include "frm_main.h"
#include "media_keys.h"
#include "support/test_signal.h"

#include "platform/recording_dialogs.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

namespace {
// Looks for the thread in which Qt runs a bus connection, by its kernel name. That name may have
// 15 characters at most, which "QDBusConnection" just fills.
bool busThreadRuns()
{
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        // The file ends in a line break, which trimmed() removes before the comparison.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "QDBusConnection")
            return true;
    }
    return false;
}
} // namespace

class NoBusTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Runs before every row, so any warning that mentions "dbus" or "D-Bus", in either case, fails
    // the row.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("(?i)d-?bus"))); }

    // In this order: a failed connection to the bus lasts for the process.
    void recordingPlaysWithoutABus_data()
    {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<bool>("tries");
        // First, because it expects that no connection is tried, which the thread check could not
        // tell once the other row had tried one.
        QTest::newRow("no bus named") << QByteArray() << false;
        // The socket path is never created, so connecting to it must fail.
        QTest::newRow("a bus that is gone") << QByteArray("unix:path=") + QFile::encodeName(dir.filePath("borta")) << true;
    }
    void recordingPlaysWithoutABus()
    {
        QFETCH(QByteArray, address);
        QFETCH(bool, tries);
        // Removed and not set to an empty value. All of the environment is set before the window
        // exists, as the bus is looked up when the recording opens.
        if (address.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        // Where a desktop session keeps its bus: here an empty folder.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));

        const QString recording = dir.filePath("lektion.wav");
        writeTone(recording, SignalKind::Wav, 30.0);
        const QString notes = dir.filePath("lektion.txt");
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("LJUDFIL=" + recording.toLocal8Bit() + "\r\n00:00:05 Hej\r\n");
        // Flushes the notes before the form reads them.
        f.close();

        RecordingDialogs dialogs;
        TfrmMain form({});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        dialogs.files.push_back(notes);
        form.Open1->click();
        QCOMPARE(form.MediaPlayer1.mode(), PlayerMode::Stopped);
        QVERIFY(form.mediaKeys());
        // The media keys object exists even without a bus; the empty service name shows that it
        // holds no name.
        QCOMPARE(form.mediaKeys()->serviceName(), QString());
        if (!tries)
            QVERIFY(!busThreadRuns());

        form.cmdPlay->click();
        QTRY_COMPARE_WITH_TIMEOUT(form.MediaPlayer1.mode(), PlayerMode::Playing, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(form.MediaPlayer1.position() > 0, 20000);
        // Marking pauses a playing recording, with or without a bus.
        form.cmdMark->click();
        QCOMPARE(form.MediaPlayer1.mode(), PlayerMode::Paused);
        form.cmdStop->click();
        QCOMPARE(form.MediaPlayer1.mode(), PlayerMode::Stopped);
        QCOMPARE(dialogs.texts(), QStringList());
    }
};

QTEST_MAIN(NoBusTest)
#include "no_bus_test.moc"
