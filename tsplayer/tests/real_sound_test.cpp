// Quorana on the real media layer (silent driver): a recording the output
// cannot take is refused with the load message, and the program goes on to
// load a sound one. The format of such files once crashed the player.
#include "frm_main.h"
#include "support/sound_files.h"
#include "support/test_signal.h"

#include "platform/recording_dialogs.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;

class RealSoundTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString put(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(f.fileName()));
        return f.fileName();
    }

private slots:
    void recordingTheOutputCannotTakeIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("256 channels") << waveWithHeader(256, 44100, 16, 400);
        QTest::newRow("257 channels") << waveWithHeader(257, 44100, 16, 400);
        QTest::newRow("9 channels") << waveWithHeader(9, 44100, 16, 400);
        QTest::newRow("rate of 7 Hz") << waveWithHeader(2, 7, 16, 400);
        QTest::newRow("nothing in it") << QByteArray();
    }
    void recordingTheOutputCannotTakeIsRefused()
    {
        QFETCH(QByteArray, bytes);
        RecordingDialogs dialogs;
        TfrmMain form({});
        const QString broken = put("trasig.wav", bytes);
        form.LoadSoundFile(broken);
        QCOMPARE(dialogs.texts(), QStringList{"Kan ej ladda ljudfil \"" + broken + "\" - fil korrupt?"});
        QCOMPARE(form.MediaPlayer1.mode(), PlayerMode::NotOpen);
        QVERIFY(!form.Memo1->text().contains("LJUDFIL="));

        const QString sound = dir.filePath("hel.wav");
        writeTone(sound, SignalKind::Wav, 2.5);
        form.LoadSoundFile(sound);
        QCOMPARE(dialogs.texts().size(), 1);
        QCOMPARE(form.edtTotalTime->text(), "00:00:02");
        QCOMPARE(form.MediaPlayer1.mode(), PlayerMode::Stopped);
    }
};

QTEST_MAIN(RealSoundTest)
#include "real_sound_test.moc"
