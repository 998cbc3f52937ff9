// The real SDL2_mixer backend, run on the silent driver on files the test
// writes itself: wave effects, MIDI, and WAV and MP3 recordings.
#include "platform/media_backend.h"
#include "platform/media_player.h"
#include "support/test_signal.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <SDL_mixer.h>
#include <atomic>
#include <csignal>
#include <malloc.h>
#include <map>
#include <vector>

using namespace platform;

namespace {

// Watches the final mix: how many frames went out, and where sound began.
struct Tap {
    std::atomic<long long> frames{0};
    std::atomic<long long> firstLoud{-1};
    std::atomic<int> peak{0};

    void reset()
    {
        firstLoud = -1;
        peak = 0;
    }
    static void listen(void* self, Uint8* stream, int bytes)
    {
        auto* t = static_cast<Tap*>(self);
        const auto* s = reinterpret_cast<const Sint16*>(stream);
        const int frames = bytes / 4;
        for (int i = 0; i < frames; ++i) {
            const int v = std::max(std::abs(int(s[2 * i])), std::abs(int(s[2 * i + 1])));
            if (v > t->peak)
                t->peak = v;
            if (v > 3000 && t->firstLoud < 0)
                t->firstLoud = t->frames + i;
        }
        t->frames += frames;
    }
};
Tap tap;

// A tone of `seconds` written to path, with no silence in it.
QString toneFile(const QString& path, SignalKind kind, double seconds)
{
    writeTone(path, kind, seconds);
    return path;
}

// One second of middle C on a piano: format 0, 480 ticks per quarter, 120 bpm.
QString writeMidi(const QString& path)
{
    const QByteArray track = QByteArray::fromHex("00c000"         // program 0
                                                 "00903c64"       // note on
                                                 "8740803c40"     // 960 ticks later: off
                                                 "00ff2f00");     // end of track
    QByteArray file = QByteArray::fromHex("4d546864000000060000000101e0"); // MThd
    file += "MTrk";
    const quint32 n = quint32(track.size());
    file += char(n >> 24);
    file += char(n >> 16);
    file += char(n >> 8);
    file += char(n);
    file += track;
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
    return path;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size());
}

// Resident memory of the process's own (not mapped files), in kB.
long anonymousKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLong();
    return 0;
}

QString writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
    return path;
}

} // namespace

class MediaSdlTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString wave;  // 300 ms tone
    QString other; // 300 ms tone
    QString midi;
    QString mp3; // 2 s tone
    // A library that caught these would keep the program from being ended.
    static constexpr int terminationSignals[] = {SIGTERM, SIGINT};
    std::map<int, struct sigaction> handlersAfterOutput;

    QString path(const char* name) const { return dir.filePath(name); }

    static void openFile(MediaPlayer& p, DeviceType type, const QString& file)
    {
        p.setDeviceType(type);
        p.setFileName(file);
        p.open();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        wave = toneFile(path("effect.wav"), SignalKind::Wav, 0.3);
        other = toneFile(path("other.wav"), SignalKind::Wav, 0.3);
        midi = writeMidi(path("piece.mid"));
        mp3 = toneFile(path("tone.mp3"), SignalKind::Mp3Variable, 2.0);
        // The output opens with the signals at their defaults, as in a
        // program; the test runner's own handlers come back afterwards.
        std::map<int, struct sigaction> runners;
        for (const int signal : terminationSignals) {
            sigaction(signal, nullptr, &runners[signal]);
            std::signal(signal, SIG_DFL);
        }
        // Opening the first file opens the output; then the tap can listen.
        MediaPlayer p;
        openFile(p, DeviceType::WaveAudio, wave);
        for (const int signal : terminationSignals) {
            sigaction(signal, nullptr, &handlersAfterOutput[signal]);
            sigaction(signal, &runners[signal], nullptr);
        }
        Mix_SetPostMix(&Tap::listen, &tap);
    }

    void effectRunsToItsEndWithSuccess()
    {
        MediaPlayer p;
        openFile(p, DeviceType::WaveAudio, wave);
        QCOMPARE(p.length(), 300);
        p.play();
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTRY_COMPARE_WITH_TIMEOUT(p.mode(), PlayerMode::Stopped, 2000);
        QCOMPARE(p.position(), 300);
        QTRY_COMPARE(p.notifyValue(), Notify::Success);
    }

    void samePlaysOnAnotherCutsOffReplayRewinds()
    {
        MediaPlayer p;
        openFile(p, DeviceType::WaveAudio, wave);
        p.play();
        QTest::qWait(150);
        const int reached = p.position();
        QVERIFY2(reached >= 100, qPrintable(QString::number(reached)));
        p.play(); // goes on: no restart
        QVERIFY(p.position() >= reached);
        QCOMPARE(p.notifyValue(), Notify::Superseded);
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, 2000);
        QCOMPARE(p.position(), 300);

        p.play(); // at the end: from the start
        QVERIFY(p.position() < 100);
        QCOMPARE(p.mode(), PlayerMode::Playing);
        openFile(p, DeviceType::WaveAudio, other); // cuts the sound off
        QCOMPARE(p.notifyValue(), Notify::Aborted);
        QCOMPARE(p.mode(), PlayerMode::Stopped);
        QCOMPARE(p.position(), 0);
    }

    void sevenEffectsSoundAtOnce()
    {
        std::vector<std::unique_ptr<MediaPlayer>> players;
        for (int i = 0; i < 9; ++i) {
            players.push_back(std::make_unique<MediaPlayer>());
            openFile(*players.back(), DeviceType::WaveAudio, wave);
            players.back()->play();
        }
        for (const auto& p : players)
            QCOMPARE(p->mode(), PlayerMode::Playing);
        for (const auto& p : players)
            QTRY_COMPARE_WITH_TIMEOUT(p->notifyValue(), Notify::Success, 2000);
    }

    void stopKeepsThePlaceAndPauseResumes()
    {
        MediaPlayer p;
        openFile(p, DeviceType::AutoSelect, toneFile(path("talk.wav"), SignalKind::Wav, 2));
        p.play();
        QTest::qWait(200);
        p.pause();
        QCOMPARE(p.mode(), PlayerMode::Paused);
        const int held = p.position();
        QTest::qWait(150);
        QCOMPARE(p.position(), held);
        p.pause();
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTest::qWait(150);
        p.stop();
        const int stopped = p.position();
        QVERIFY(stopped > held);
        QCOMPARE(p.notifyValue(), Notify::Aborted);
        p.play();
        QTest::qWait(50);
        QVERIFY(p.position() >= stopped);
        p.close();
        p.close();
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
    }

    // Sound begins exactly where it was asked for: the tone resumes at 61.5 s
    // after half a second of silence, so landing early (a whole-second seek)
    // or a quiet lead-in after the seek both show as a late onset.
    void seekLandsWhereAskedFor_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("wav") << int(SignalKind::Wav) << "long.wav" << 0;
        QTest::newRow("mp3 constant") << int(SignalKind::Mp3Constant) << "cbr.mp3" << 0;
        QTest::newRow("mp3 variable") << int(SignalKind::Mp3Variable) << "vbr.mp3" << 0;
        // An MP3's seek index is built beside the playing after the open;
        // seeks after it was taken over must land just as exactly.
        QTest::newRow("mp3 constant, indexed") << int(SignalKind::Mp3Constant) << "cbr2.mp3" << 500;
        QTest::newRow("mp3 variable, indexed") << int(SignalKind::Mp3Variable) << "vbr2.mp3" << 500;
    }
    void seekLandsWhereAskedFor()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        QFETCH(int, waitMs);
        const QString file = path(name.toUtf8().constData());
        writeTone(file, SignalKind(kind), 64, [](double t) { return t >= 61.0 && t < 61.5; });
        MediaPlayer p;
        openFile(p, DeviceType::AutoSelect, file);
        QCOMPARE(p.length(), 64000);
        QTest::qWait(waitMs);

        const int mp3Frame = 1152;
        for (const auto& [at, onset] : {std::pair{61500, 0}, std::pair{61400, 4410}}) {
            p.setPosition(at);
            QCOMPARE(p.position(), at);
            tap.reset();
            const long long startedAt = tap.frames;
            p.play();
            QTRY_VERIFY_WITH_TIMEOUT(tap.firstLoud >= 0, 2000);
            // The stream joins the mix at the start of the next buffer.
            const long long late = tap.firstLoud - startedAt;
            const int tolerance = kind == int(SignalKind::Wav) ? 512 + 8 : 512 + mp3Frame / 4;
            QVERIFY2(std::abs(late - onset) <= tolerance,
                     qPrintable(QStringLiteral("%1 ms: sound after %2 frames").arg(at).arg(late)));
            QVERIFY(p.position() > at);
            p.stop();
        }
        p.setPosition(63900);
        p.play();
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, 2000);
        QCOMPARE(p.position(), 64000);
    }

    // Without a Xing/Info frame an MP3 tells no frame count: the length is
    // then counted, never guessed from the file size (a guess is 0.5 % long
    // on a constant-rate file, whose frames alternate between two sizes).
    void mp3WithoutFrameCountHasItsCountedLength()
    {
        const QString file = path("bare.mp3");
        writeTone(file, SignalKind::Mp3Constant, 64);
        QVERIFY(stripInfoFrame(file));
        MediaPlayer p;
        openFile(p, DeviceType::AutoSelect, file);
        // Every decoded frame counts now that the encoder's gapless figures
        // went with the Info frame: at most two frames more than the tone.
        QVERIFY2(p.length() >= 64000 && p.length() <= 64000 + 2 * 1152 * 1000 / 44100,
                 qPrintable(QString::number(p.length())));
        p.setPosition(p.length() - 100);
        p.play();
        QTRY_COMPARE_WITH_TIMEOUT(p.mode(), PlayerMode::Stopped, 2000);
        QTRY_COMPARE(p.notifyValue(), Notify::Success);
        QCOMPARE(p.position(), p.length());
    }

    void midiAndWaveReallySound_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        QTest::newRow("wave audio") << int(DeviceType::WaveAudio) << wave;
        QTest::newRow("recording") << int(DeviceType::AutoSelect) << wave;
        QTest::newRow("sequencer") << int(DeviceType::Sequencer) << midi;
        QTest::newRow("midi by its name") << int(DeviceType::AutoSelect) << midi;
    }
    void midiAndWaveReallySound()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        MediaPlayer p;
        openFile(p, DeviceType(device), file);
        tap.reset();
        QTest::qWait(100);
        QCOMPARE(tap.peak.load(), 0);
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > 3000, 2000);
    }

    void midiPlaysOnceAndRewindsAfterItsEnd()
    {
        MediaPlayer mp2;
        openFile(mp2, DeviceType::Sequencer, midi);
        QCOMPARE(mp2.length(), 1000);
        mp2.play();
        QTest::qWait(300);
        mp2.play(); // goes on
        QCOMPARE(mp2.notifyValue(), Notify::Superseded);
        QVERIFY(mp2.position() >= 250);
        QTRY_COMPARE_WITH_TIMEOUT(mp2.notifyValue(), Notify::Success, 8000);
        QCOMPARE(mp2.mode(), PlayerMode::Stopped);
        mp2.play();
        QVERIFY(mp2.position() < 200);
        mp2.stop();
        QCOMPARE(mp2.notifyValue(), Notify::Aborted);
    }

    void brokenFilesRaise_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        const QByteArray text = QByteArray("this is no sound at all\n").repeated(200);
        QByteArray header;
        {
            QFile f(wave);
            f.open(QIODevice::ReadOnly);
            header = f.read(30);
        }
        QTest::newRow("missing wave") << int(DeviceType::WaveAudio) << path("none.wav");
        QTest::newRow("missing recording") << int(DeviceType::AutoSelect) << path("none.mp3");
        QTest::newRow("text as wave") << int(DeviceType::WaveAudio) << writeBytes(path("t1.wav"), text);
        QTest::newRow("text as recording") << int(DeviceType::AutoSelect) << writeBytes(path("t2.wav"), text);
        QTest::newRow("text as mp3") << int(DeviceType::AutoSelect) << writeBytes(path("t3.mp3"), text);
        QTest::newRow("text as midi") << int(DeviceType::Sequencer) << writeBytes(path("t4.mid"), text);
        QTest::newRow("empty mp3") << int(DeviceType::AutoSelect) << writeBytes(path("e.mp3"), {});
        QTest::newRow("wave cut in its header") << int(DeviceType::WaveAudio) << writeBytes(path("c1.wav"), header);
        QTest::newRow("recording cut in its header") << int(DeviceType::AutoSelect) << writeBytes(path("c2.wav"), header);
        QTest::newRow("midi cut short") << int(DeviceType::Sequencer) << writeBytes(path("c.mid"), QByteArray::fromHex("4d546864000000060000"));
    }
    void brokenFilesRaise()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        MediaPlayer p;
        openFile(p, DeviceType::WaveAudio, wave);
        p.play();
        try {
            openFile(p, DeviceType(device), file);
            QFAIL("opened");
        } catch (const MediaError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
        QVERIFY_THROWS_EXCEPTION(MediaError, p.play());
    }

    // Idle means idle: with nothing sounding the output stops mixing (the
    // final mix is no longer called), and the next sound wakes it at once.
    void outputSleepsWhileNothingSounds_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("quiet");
        QTest::addColumn<int>("patienceMs");
        const QString talk = toneFile(path("talk2.wav"), SignalKind::Wav, 2);
        QTest::newRow("effect runs out") << int(DeviceType::WaveAudio) << wave << "end" << 2000;
        QTest::newRow("effect stopped") << int(DeviceType::WaveAudio) << talk << "stop" << 2000;
        QTest::newRow("effect paused") << int(DeviceType::WaveAudio) << talk << "pause" << 2000;
        QTest::newRow("recording runs out") << int(DeviceType::AutoSelect) << wave << "end" << 2000;
        QTest::newRow("recording stopped") << int(DeviceType::AutoSelect) << talk << "stop" << 2000;
        QTest::newRow("recording paused") << int(DeviceType::AutoSelect) << talk << "pause" << 2000;
        QTest::newRow("recording sought while paused") << int(DeviceType::AutoSelect) << talk << "pause and seek" << 2000;
        // The synthesizer reports the end only after its release tails.
        QTest::newRow("midi runs out") << int(DeviceType::Sequencer) << midi << "end" << 8000;
        QTest::newRow("midi paused") << int(DeviceType::Sequencer) << midi << "pause" << 2000;
    }
    void outputSleepsWhileNothingSounds()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        QFETCH(QString, quiet);
        QFETCH(int, patienceMs);
        // No frame goes through the final mix for longer than five buffers.
        const auto mixIdle = [] {
            const long long before = tap.frames;
            QTest::qWait(60);
            return tap.frames == before;
        };
        MediaPlayer p;
        openFile(p, DeviceType(device), file);
        QTRY_VERIFY_WITH_TIMEOUT(mixIdle(), 2000);

        tap.reset();
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > 3000, 2000);
        QVERIFY(!mixIdle());
        if (quiet == "stop")
            p.stop();
        else if (quiet.startsWith("pause"))
            p.pause();
        if (quiet == "pause and seek")
            p.setPosition(100);
        QTRY_VERIFY_WITH_TIMEOUT(mixIdle(), patienceMs);

        // Asked again (resumed when paused), it sounds again.
        tap.reset();
        if (quiet.startsWith("pause"))
            p.pause();
        else
            p.play();
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > 3000, 2000);
        p.stop();
        QTRY_VERIFY_WITH_TIMEOUT(mixIdle(), patienceMs);
    }

    // A program that opens one file after another for hours keeps nothing of
    // the files it has closed: heap and descriptors come back to where they
    // were after the first few rounds (which may fill caches once).
    void openPlayCloseRoundsLeaveNothingBehind_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        QTest::newRow("wave effect") << int(DeviceType::WaveAudio) << wave;
        QTest::newRow("WAV recording") << int(DeviceType::AutoSelect) << other;
        QTest::newRow("MP3 recording") << int(DeviceType::AutoSelect) << mp3;
        QTest::newRow("MIDI") << int(DeviceType::Sequencer) << midi;
    }
    void openPlayCloseRoundsLeaveNothingBehind()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        constexpr int warmUp = 5;
        constexpr int rounds = 40;
        // Generous: the loss this guards against was kilobytes a round.
        constexpr long allowedBytesPerRound = 400;
        std::size_t heapAfterWarmUp = 0;
        int descriptorsAfterWarmUp = 0;
        for (int round = 0; round < warmUp + rounds; ++round) {
            if (round == warmUp) {
                heapAfterWarmUp = mallinfo2().uordblks;
                descriptorsAfterWarmUp = openDescriptors();
            }
            MediaPlayer p;
            openFile(p, DeviceType(device), file);
            p.play();
            QTRY_VERIFY_WITH_TIMEOUT(p.position() > 0 || p.mode() == PlayerMode::Stopped, 10000);
            p.stop();
            p.close();
        }
        const long grown = long(mallinfo2().uordblks) - long(heapAfterWarmUp);
        QVERIFY2(grown <= allowedBytesPerRound * rounds,
                 qPrintable(QStringLiteral("the heap grew by %1 bytes over %2 rounds").arg(grown).arg(rounds)));
        QCOMPARE(openDescriptors(), descriptorsAfterWarmUp);
    }

    // The sound font a MIDI music plays with is many megabytes; once the
    // music is closed they go back to the system, not only to the allocator.
    void closingMidiGivesTheSoundFontsMemoryBack()
    {
        const long before = anonymousKb();
        long whileOpen = 0;
        {
            MediaPlayer p;
            openFile(p, DeviceType::Sequencer, midi);
            whileOpen = anonymousKb();
        }
        const long after = anonymousKb();
        const QString figures = QStringLiteral("%1 kB before, %2 kB while open, %3 kB after")
                                    .arg(before)
                                    .arg(whileOpen)
                                    .arg(after);
        QVERIFY2(whileOpen - after > 4096, qPrintable(figures));
        QVERIFY2(after - before < 2048, qPrintable(figures));
    }

    void openingTheOutputLeavesTerminationSignalsAlone()
    {
        for (const int signal : terminationSignals)
            QVERIFY2(handlersAfterOutput[signal].sa_handler == SIG_DFL, qPrintable(QString::number(signal)));
    }

    void missingSoundFontRaises()
    {
        const QString font = soundFont();
        setSoundFont(path("nowhere.sf2"));
        MediaPlayer p;
        p.setDeviceType(DeviceType::Sequencer);
        QVERIFY_THROWS_EXCEPTION(MediaError, p.openDevice());
        QVERIFY_THROWS_EXCEPTION(MediaError, openFile(p, DeviceType::Sequencer, midi));
        setSoundFont(font);
        QCOMPARE(p.mode(), PlayerMode::NotOpen);
        p.openDevice();
        QCOMPARE(p.mode(), PlayerMode::Stopped);
    }
};

QTEST_MAIN(MediaSdlTest)
#include "media_sdl_test.moc"
