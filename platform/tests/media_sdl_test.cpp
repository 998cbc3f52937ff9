// The real SDL2_mixer backend, run on the silent driver on files the test
// writes itself: wave effects, MIDI, and WAV and MP3 recordings.
#include "platform/media_backend.h"
#include "platform/media_player.h"
#include "support/audio_threads.h"
#include "support/sound_files.h"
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

// A peak that shows a sound was heard: silence is exactly 0, and the layer
// mixes MIDI music at a quarter of full scale to leave room for effects.
constexpr int kHeard = 700;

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

// How long a test waits for what must come: long enough for a machine whose
// cores are all busy. Tests wait for a condition, never a fixed time.
constexpr int kPatience = 30000;

// The mixer's output device: the one SDL has open.
SDL_AudioDeviceID mixerDevice()
{
    for (SDL_AudioDeviceID id = 1; id <= 16; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
            return id;
    return 0;
}

// Holds the mixing back while it lives: what happens meanwhile reaches the
// output together, at the next buffer, however slowly this thread runs.
struct MixingHeld {
    SDL_AudioDeviceID device = mixerDevice();
    MixingHeld() { SDL_LockAudioDevice(device); }
    ~MixingHeld() { SDL_UnlockAudioDevice(device); }
};

// A tone of `seconds` written to path, with no silence in it.
QString toneFile(const QString& path, SignalKind kind, double seconds)
{
    writeTone(path, kind, seconds);
    return path;
}

// Middle C on a piano for whole `seconds`.
QString writeMidi(const QString& path, int seconds = 1)
{
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(midiPiece(seconds));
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
        QTRY_COMPARE_WITH_TIMEOUT(p.mode(), PlayerMode::Stopped, kPatience);
        QCOMPARE(p.position(), 300);
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, kPatience);
    }

    // An effect is decoded once and taken again from memory, but never past
    // a change of its file.
    void anEffectOpenedAgainFollowsItsFile_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("length"); // after the change; -1: it no longer opens
        QTest::newRow("unchanged") << "none" << 300;
        QTest::newRow("written over, longer") << "rewrite" << 600;
        QTest::newRow("replaced by another file") << "replace" << 450;
        QTest::newRow("removed") << "remove" << -1;
        QTest::newRow("a folder in its place") << "folder" << -1;
    }
    void anEffectOpenedAgainFollowsItsFile()
    {
        QFETCH(QString, change);
        QFETCH(int, length);
        const QString file = toneFile(path(qPrintable("changing " + change + ".wav")), SignalKind::Wav, 0.3);
        MediaPlayer first;
        openFile(first, DeviceType::WaveAudio, file);
        QCOMPARE(first.length(), 300);
        if (change == "rewrite") {
            toneFile(file, SignalKind::Wav, 0.6);
        } else if (change == "replace") {
            QVERIFY(QFile::remove(file));
            QVERIFY(QFile::rename(toneFile(path("replacement.wav"), SignalKind::Wav, 0.45), file));
        } else if (change == "remove" || change == "folder") {
            QVERIFY(QFile::remove(file));
            if (change == "folder")
                QVERIFY(QDir().mkdir(file));
        }
        MediaPlayer again;
        if (length < 0) {
            QVERIFY_THROWS_EXCEPTION(MediaError, openFile(again, DeviceType::WaveAudio, file));
            return;
        }
        openFile(again, DeviceType::WaveAudio, file);
        QCOMPARE(again.length(), length);
        tap.reset();
        again.play();
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > kHeard, kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(again.mode(), PlayerMode::Stopped, kPatience);
        QCOMPARE(first.length(), 300); // what a player holds stays as it was opened
    }

    void samePlaysOnAnotherCutsOffReplayRewinds()
    {
        MediaPlayer p;
        // Long enough to be still sounding at the second play, however
        // slowly the test goes on after seeing it under way.
        openFile(p, DeviceType::WaveAudio, toneFile(path("long effect.wav"), SignalKind::Wav, 3));
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(p.position() >= 100, kPatience);
        const int reached = p.position();
        p.play(); // goes on: no restart
        QVERIFY(p.position() >= reached);
        QCOMPARE(p.notifyValue(), Notify::Superseded);
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, kPatience);
        QCOMPARE(p.position(), 3000);

        p.play(); // at the end: from the start
        QVERIFY(p.position() < 2000);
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
            QTRY_COMPARE_WITH_TIMEOUT(p->notifyValue(), Notify::Success, kPatience);
    }

    void stopKeepsThePlaceAndPauseResumes()
    {
        MediaPlayer p;
        openFile(p, DeviceType::AutoSelect, toneFile(path("talk.wav"), SignalKind::Wav, 2));
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(p.position() > 0, kPatience);
        p.pause();
        QCOMPARE(p.mode(), PlayerMode::Paused);
        const int held = p.position();
        QTest::qWait(150); // a paused sound keeps its place, however long
        QCOMPARE(p.position(), held);
        p.pause();
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(p.position() > held, kPatience);
        p.stop();
        const int stopped = p.position();
        QCOMPARE(p.notifyValue(), Notify::Aborted);
        p.play();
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
            long long startedAt = 0;
            {
                MixingHeld held;
                startedAt = tap.frames;
                p.play();
            }
            QTRY_VERIFY_WITH_TIMEOUT(tap.firstLoud >= 0, kPatience);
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
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, kPatience);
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
        QTRY_COMPARE_WITH_TIMEOUT(p.mode(), PlayerMode::Stopped, kPatience);
        QTRY_COMPARE_WITH_TIMEOUT(p.notifyValue(), Notify::Success, kPatience);
        QCOMPARE(p.position(), p.length());
    }

    // A download cut off inside a file made at its full size ends in zeros,
    // and its Info frame promises the frames that are missing: a seek among
    // them read through every zero byte (seconds on a long file, with the
    // window blocked). The length is what the file holds, and it plays to
    // that end.
    void mp3CutOffAndPaddedWithZeros_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withInfo");
        QTest::newRow("constant rate") << int(SignalKind::Mp3Constant) << true;
        QTest::newRow("variable rate") << int(SignalKind::Mp3Variable) << true;
        QTest::newRow("without Info frame") << int(SignalKind::Mp3Constant) << false;
    }
    void mp3CutOffAndPaddedWithZeros()
    {
        QFETCH(int, kind);
        QFETCH(bool, withInfo);
        const QString file = path("cut.mp3");
        writeTone(file, SignalKind(kind), 40);
        if (!withInfo)
            QVERIFY(stripInfoFrame(file));
        QFile f(file);
        const qint64 size = f.size();
        QVERIFY(f.resize(size / 2) && f.resize(size));

        MediaPlayer p;
        openFile(p, DeviceType::AutoSelect, file);
        QVERIFY2(p.length() > 18000 && p.length() < 22000, qPrintable(QString::number(p.length())));
        // The broken frame where the file was cut off ends the recording; it
        // is no failure.
        p.setPosition(p.length() - 300);
        QCOMPARE(p.position(), p.length() - 300);
        p.play();
        p.play(); // marks the first run superseded, so that the end's report shows
        QCOMPARE(p.notifyValue(), Notify::Superseded);
        QTRY_VERIFY_WITH_TIMEOUT(p.notifyValue() != Notify::Superseded, 5000);
        QCOMPARE(p.notifyValue(), Notify::Success);
        QCOMPARE(p.mode(), PlayerMode::Stopped);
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
        QTest::qWait(100); // nothing sounds before the play, however long
        QCOMPARE(tap.peak.load(), 0);
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > kHeard, kPatience);
    }

    void midiPlaysOnceAndRewindsAfterItsEnd()
    {
        MediaPlayer mp2;
        // Long enough to be still sounding at the second play, however
        // slowly the test goes on after seeing it under way.
        openFile(mp2, DeviceType::Sequencer, writeMidi(path("long piece.mid"), 3));
        QCOMPARE(mp2.length(), 3000);
        mp2.play();
        QTRY_VERIFY_WITH_TIMEOUT(mp2.position() >= 250, kPatience);
        mp2.play(); // goes on
        QCOMPARE(mp2.notifyValue(), Notify::Superseded);
        QVERIFY(mp2.position() >= 250);
        QTRY_COMPARE_WITH_TIMEOUT(mp2.notifyValue(), Notify::Success, kPatience);
        QCOMPARE(mp2.mode(), PlayerMode::Stopped);
        mp2.play();
        QVERIFY(mp2.position() < 2000);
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
        // Formats the output cannot take: the channel count goes to the
        // converter as 8 bits (256 became 0 and divided by it), rates of a
        // few hertz were resampled to hundreds of megabytes.
        const struct {
            const char* name;
            int channels, rate;
        } formats[] = {{"9 channels", 9, 44100},    {"256 channels", 256, 44100}, {"257 channels", 257, 44100},
                       {"1024 channels", 1024, 8000}, {"rate of 1 Hz", 1, 1},        {"rate of 7 Hz", 2, 7},
                       {"rate of 999 Hz", 1, 999},   {"rate of 2 MHz", 1, 2000000}};
        // What a damaged file may cost is bounded: an effect is decoded whole
        // (over 64 MiB here once resampled), a MIDI file is read whole.
        QTest::newRow("effect too long once resampled")
            << int(DeviceType::WaveAudio) << writeBytes(path("long.wav"), waveWithHeader(1, 1000, 16, 400000));
        QByteArray hugeMidi = QByteArray::fromHex("4d546864000000060000000101e0") + "MTrk";
        const QByteArray padding(9 * 1024 * 1024, 'x');
        const QByteArray track = QByteArray::fromHex("00ff01") + QByteArray::fromHex("84c08000") + padding
                               + QByteArray::fromHex("00903c6400ff2f00");
        hugeMidi += QByteArray::fromHex(QByteArray::number(quint32(track.size()), 16).rightJustified(8, '0')) + track;
        QTest::newRow("midi over 8 MiB") << int(DeviceType::Sequencer) << writeBytes(path("huge.mid"), hugeMidi);
        for (const auto& f : formats) {
            const QByteArray bytes = waveWithHeader(f.channels, f.rate, 16, 400);
            const QString name = QString::fromLatin1(f.name);
            QTest::newRow(qPrintable(name + " as wave"))
                << int(DeviceType::WaveAudio) << writeBytes(path(qPrintable(name + ".wav")), bytes);
            QTest::newRow(qPrintable(name + " as recording"))
                << int(DeviceType::AutoSelect) << writeBytes(path(qPrintable(name + " r.wav")), bytes);
        }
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
        const QString talk = toneFile(path("talk2.wav"), SignalKind::Wav, 2);
        QTest::newRow("effect runs out") << int(DeviceType::WaveAudio) << wave << "end";
        QTest::newRow("effect stopped") << int(DeviceType::WaveAudio) << talk << "stop";
        QTest::newRow("effect paused") << int(DeviceType::WaveAudio) << talk << "pause";
        QTest::newRow("recording runs out") << int(DeviceType::AutoSelect) << wave << "end";
        QTest::newRow("recording stopped") << int(DeviceType::AutoSelect) << talk << "stop";
        QTest::newRow("recording paused") << int(DeviceType::AutoSelect) << talk << "pause";
        QTest::newRow("recording sought while paused") << int(DeviceType::AutoSelect) << talk << "pause and seek";
        // The synthesizer reports the end only after its release tails.
        QTest::newRow("midi runs out") << int(DeviceType::Sequencer) << midi << "end";
        QTest::newRow("midi paused") << int(DeviceType::Sequencer) << midi << "pause";
    }
    void outputSleepsWhileNothingSounds()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        QFETCH(QString, quiet);
        // No frame goes through the final mix for longer than five buffers.
        const auto mixIdle = [] {
            const long long before = tap.frames;
            QTest::qWait(60);
            return tap.frames == before;
        };
        MediaPlayer p;
        openFile(p, DeviceType(device), file);
        QTRY_VERIFY_WITH_TIMEOUT(mixIdle(), kPatience);

        tap.reset();
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > kHeard, kPatience);
        // Still mixing while it sounds.
        const long long mixedSoFar = tap.frames;
        QTRY_VERIFY_WITH_TIMEOUT(tap.frames > mixedSoFar, kPatience);
        if (quiet == "stop")
            p.stop();
        else if (quiet.startsWith("pause"))
            p.pause();
        if (quiet == "pause and seek")
            p.setPosition(100);
        QTRY_VERIFY_WITH_TIMEOUT(mixIdle(), kPatience);

        // Asked again (resumed when paused), it sounds again.
        tap.reset();
        if (quiet.startsWith("pause"))
            p.pause();
        else
            p.play();
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > kHeard, kPatience);
        p.stop();
        QTRY_VERIFY_WITH_TIMEOUT(mixIdle(), kPatience);
    }

    // A paused output's thread still wakes for every buffer, so after a
    // quiet spell the output closes and no audio thread is left; the next
    // sound opens it again. What was held goes on from its place, except
    // the synthesizer's piece, which cannot be moved to a place and starts over.
    void outputClosesAfterAQuietSpell_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("quiet");
        QTest::addColumn<QString>("goesOnFrom");
        const QString talk = toneFile(path("talk3.wav"), SignalKind::Wav, 2);
        QTest::newRow("effect runs out") << int(DeviceType::WaveAudio) << wave << "end" << "start";
        QTest::newRow("effect paused") << int(DeviceType::WaveAudio) << talk << "pause" << "place";
        QTest::newRow("recording stopped") << int(DeviceType::AutoSelect) << talk << "stop" << "place";
        QTest::newRow("recording paused") << int(DeviceType::AutoSelect) << talk << "pause" << "place";
        QTest::newRow("midi stopped") << int(DeviceType::Sequencer) << midi << "stop" << "start";
        QTest::newRow("midi paused") << int(DeviceType::Sequencer) << midi << "pause" << "start";
    }
    void outputClosesAfterAQuietSpell()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        QFETCH(QString, quiet);
        QFETCH(QString, goesOnFrom);
        MediaPlayer p;
        openFile(p, DeviceType(device), file);
        tap.reset();
        p.play();
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > kHeard, kPatience);
        QCOMPARE(audioThreads(), 1);
        if (quiet == "end") {
            QTRY_COMPARE_WITH_TIMEOUT(p.mode(), PlayerMode::Stopped, kPatience);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(p.position() >= 500, kPatience);
            quiet == "stop" ? p.stop() : p.pause();
        }
        const int held = p.position();
        QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, kPatience);
        QCOMPARE(p.position(), held);

        tap.reset();
        quiet == "pause" ? p.pause() : p.play();
        const int now = p.position();
        QCOMPARE(p.mode(), PlayerMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > kHeard, kPatience);
        QCOMPARE(audioThreads(), 1);
        if (goesOnFrom == "place")
            QVERIFY2(now >= held && now < held + 1000, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(held)));
        else
            QVERIFY2(now < held, qPrintable(QStringLiteral("%1 after %2").arg(now).arg(held)));
        p.stop();
    }

    // A file opened while the output is closed plays: the mixer forgets its
    // channels and the synthesizer's fonts whenever it closes.
    void fileOpenedWhileTheOutputIsClosedPlays_data()
    {
        QTest::addColumn<int>("device");
        QTest::addColumn<QString>("file");
        QTest::newRow("effect") << int(DeviceType::WaveAudio) << wave;
        QTest::newRow("recording") << int(DeviceType::AutoSelect) << other;
        QTest::newRow("midi") << int(DeviceType::Sequencer) << midi;
    }
    void fileOpenedWhileTheOutputIsClosedPlays()
    {
        QFETCH(int, device);
        QFETCH(QString, file);
        QTRY_COMPARE_WITH_TIMEOUT(audioThreads(), 0, kPatience);
        std::vector<std::unique_ptr<MediaPlayer>> players;
        for (int i = 0; i < 9; ++i) { // more than the mixer's first eight channels
            players.push_back(std::make_unique<MediaPlayer>());
            openFile(*players.back(), DeviceType(device), file);
        }
        tap.reset();
        for (const auto& p : players)
            p->play();
        QTRY_VERIFY_WITH_TIMEOUT(tap.peak > kHeard, kPatience);
        for (const auto& p : players)
            QTRY_VERIFY_WITH_TIMEOUT(p->position() > 0 || p->mode() == PlayerMode::Stopped, kPatience);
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
