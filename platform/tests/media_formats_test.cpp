// Recordings in the formats phones, cameras and video calls write (AAC in
// M4A and ADTS, the sound of MP4, MKV, WebM and MOV videos, WMA, AMR in its
// own file and in 3GP), made here by ffmpeg and sox, read through the real
// media layer and checked against ffmpeg's own decode of the same file: the
// length to the frame, and every seek landing on the frame asked for. FFmpeg's
// libraries are mapped only once such a file is opened, never for WAV or MP3.
#include "platform/media_backend.h"
#include "platform/media_player.h"
#include "support/test_signal.h"

#include "../media/sound_system/decoder.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

constexpr int kPatience = 60000;
constexpr long kMp3Frame = 1152;

// A sweep from 200 Hz up, whose every stretch differs from every other, so
// that decoded samples show where in the recording they come from; silent
// from 4.0 s to 4.5 s.
const QString kSweep = QStringLiteral(
    "aevalsrc='if(between(t\\,4\\,4.5)\\,0\\,0.5*sin(2*PI*(200+150*t)*t))|"
    "if(between(t\\,4\\,4.5)\\,0\\,0.4*sin(2*PI*(300+100*t)*t))':s=%1:d=6");

struct Made {
    bool ok = false;
    QString why;
};

Made run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(kPatience) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {false, program + ": " + QString::fromLocal8Bit(p.readAllStandardError().right(600))};
    return {true, {}};
}

// ffmpeg's decode of the file's first sound track, interleaved floats; sox's
// (through the AMR codec's own library) of an AMR file, as FFmpeg decodes
// none of AMR's comfort-noise frames and so leaves the silences out.
std::vector<float> referenceDecode(const QString& file)
{
    QProcess p;
    if (file.endsWith(QLatin1String(".amr")))
        p.start(QStringLiteral("sox"), {file, "-t", "f32", "-"});
    else
        p.start(QStringLiteral("ffmpeg"), {"-v", "error", "-i", file, "-map", "0:a:0", "-f", "f32le", "-"});
    p.waitForFinished(kPatience);
    const QByteArray bytes = p.readAllStandardOutput();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

bool mapped(const char* library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

// Where `got` (frames read after a seek to `at`) lies in the reference: the
// offset in frames, within ±`range`, at which the two differ least; the
// difference there goes to `error`.
long bestOffset(const std::vector<float>& reference, const std::vector<float>& got, int channels,
                std::int64_t at, long range, double* error)
{
    const long frames = long(got.size()) / channels;
    long best = 0;
    double bestError = 1e9;
    for (long offset = -range; offset <= range; ++offset) {
        const std::int64_t from = at + offset;
        if (from < 0 || (from + frames) * channels > std::int64_t(reference.size()))
            continue;
        double sum = 0;
        for (long i = 0; i < frames * channels; ++i)
            sum += std::abs(double(got[size_t(i)]) - reference[size_t(from * channels + i)]);
        const double mean = sum / double(frames * channels);
        if (mean < bestError) {
            bestError = mean;
            best = offset;
        }
    }
    *error = bestError;
    return best;
}

} // namespace

class MediaFormatsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

    // Makes `name` from the sweep with ffmpeg's `encoding` arguments, over a
    // small moving picture where `video` is given.
    Made make(const QString& name, int rate, const QStringList& encoding, const QStringList& video = {})
    {
        QStringList arguments{"-v", "error", "-y", "-f", "lavfi", "-i", kSweep.arg(rate)};
        if (!video.isEmpty())
            arguments << "-f" << "lavfi" << "-i" << "testsrc=size=96x64:rate=10:d=6" << video;
        return run(QStringLiteral("ffmpeg"), arguments + encoding + QStringList{path(name)});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            QFAIL("ffmpeg and sox make this test's recordings: run scripts/install-deps.sh");
    }

    // First, while nothing has needed it: WAV and MP3 leave FFmpeg unmapped.
    void wavAndMp3MapNoneOfFfmpeg()
    {
        for (const auto& [name, kind] : {std::pair{"tone.wav", SignalKind::Wav}, std::pair{"tone.mp3", SignalKind::Mp3Variable}}) {
            writeTone(path(name), kind, 1.0);
            MediaPlayer p;
            p.setFileName(path(name));
            p.open();
            p.play();
            QCOMPARE(p.length(), 1000);
        }
        QVERIFY(!mapped("libavformat"));
        QVERIFY(!mapped("libavcodec"));
        QVERIFY(!mapped("libplatform_media_ffmpeg"));
    }

    void lengthAndSeeksMatchFfmpegsDecode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QStringList>("encoding");
        QTest::addColumn<QStringList>("video");
        QTest::newRow("phone memo, AAC in M4A") << "memo.m4a" << 44100 << QStringList{"-c:a", "aac", "-b:a", "96k"} << QStringList();
        QTest::newRow("raw AAC (ADTS)") << "memo.aac" << 48000 << QStringList{"-c:a", "aac"} << QStringList();
        QTest::newRow("MP4 video") << "lesson.mp4" << 48000 << QStringList{"-c:a", "aac", "-c:v", "libx264", "-preset", "ultrafast"}
                                   << QStringList{"-map", "1:v", "-map", "0:a"};
        QTest::newRow("MKV video, Vorbis") << "lesson.mkv" << 44100 << QStringList{"-c:a", "libvorbis", "-c:v", "mpeg4"}
                                           << QStringList{"-map", "1:v", "-map", "0:a"};
        QTest::newRow("WebM call, Opus") << "call.webm" << 48000 << QStringList{"-c:a", "libopus", "-c:v", "libvpx", "-deadline", "realtime"}
                                         << QStringList{"-map", "1:v", "-map", "0:a"};
        // A second sound track (a plain tone) after the first: the first plays.
        QTest::newRow("MOV video, two sound tracks") << "clip.mov" << 44100 << QStringList{"-c:a", "aac", "-c:v", "mjpeg"}
                                   << QStringList{"-f", "lavfi", "-i", "sine=f=1000:r=44100:d=6",
                                                  "-map", "1:v", "-map", "0:a", "-map", "2:a"};
        QTest::newRow("WMA") << "radio.wma" << 44100 << QStringList{"-c:a", "wmav2", "-b:a", "128k"} << QStringList();
        QTest::newRow("AMR") << "voice.amr" << 8000 << QStringList() << QStringList();
        QTest::newRow("3GP with AMR") << "voice.3gp" << 8000 << QStringList() << QStringList();
        QTest::newRow("3GP with AAC") << "phone.3gp" << 22050 << QStringList{"-c:a", "aac", "-ac", "1"} << QStringList();
    }
    void lengthAndSeeksMatchFfmpegsDecode()
    {
        QFETCH(QString, name);
        QFETCH(int, rate);
        QFETCH(QStringList, encoding);
        QFETCH(QStringList, video);
        const QString file = path(name);
        if (name.endsWith(".amr") || name == "voice.3gp") {
            // ffmpeg has no AMR encoder here; sox has.
            const QString wav = path(name + ".wav");
            const Made source = make(name + ".wav", rate, {"-ac", "1"});
            QVERIFY2(source.ok, qPrintable(source.why));
            const QString amr = name.endsWith(".amr") ? file : path("voice-inner.amr");
            const Made coded = run("sox", {wav, "-t", "amr-nb", amr});
            QVERIFY2(coded.ok, qPrintable(coded.why));
            if (amr != file) {
                const Made boxed = run("ffmpeg", {"-v", "error", "-y", "-i", amr, "-c:a", "copy", file});
                QVERIFY2(boxed.ok, qPrintable(boxed.why));
            }
        } else {
            const Made made = make(name, rate, encoding, video);
            QVERIFY2(made.ok, qPrintable(made.why));
        }
        const std::vector<float> reference = referenceDecode(name == "voice.3gp" ? path("voice-inner.amr") : file);
        QVERIFY(!reference.empty());

        std::unique_ptr<media::Decoder> decoder;
        try {
            decoder = media::openDecoder(file);
        } catch (const MediaError& e) {
            QFAIL(qPrintable(e.message()));
        }
        const int channels = decoder->channels();
        QCOMPARE(decoder->rate(), rate);
        const std::int64_t frames = std::int64_t(reference.size()) / channels;
        QCOMPARE(decoder->frames(), frames);

        // Seeks forwards, backwards, to the start and near the end; each
        // reads on from exactly there.
        const long block = std::min<long>(2048, long(frames / 8));
        for (const double at : {3.0, 0.0, 1.0 / 3, 5.5, 2.0, 0.0}) {
            const std::int64_t frame = std::min<std::int64_t>(std::int64_t(at * rate), frames - block);
            QVERIFY(decoder->seek(frame));
            std::vector<float> got(size_t(block) * size_t(channels));
            long read = 0;
            while (read < block) {
                const long n = decoder->read(got.data() + size_t(read) * size_t(channels), block - read);
                QVERIFY2(n > 0, qPrintable(QStringLiteral("read ended at %1 after a seek to %2").arg(read).arg(frame)));
                read += n;
            }
            double error = 0;
            const long offset = bestOffset(reference, got, channels, frame, rate / 100, &error);
            QVERIFY2(offset == 0 && error < 0.05,
                     qPrintable(QStringLiteral("a seek to frame %1 gave frame %2 (mean difference %3)")
                                    .arg(frame).arg(frame + offset).arg(error)));
        }
        // Read through to the end: exactly the length.
        QVERIFY(decoder->seek(frames - 1000));
        std::vector<float> rest(4096 * size_t(channels));
        std::int64_t tail = 0;
        for (long n; (n = decoder->read(rest.data(), 4096)) > 0;)
            tail += n;
        QCOMPARE(tail, 1000);

        // And through the player: its length, a position, and the end.
        MediaPlayer p;
        p.setFileName(file);
        p.open();
        QCOMPARE(p.length(), std::int32_t(frames * 1000 / rate));
        p.setPosition(4500);
        QCOMPARE(p.position(), 4500);
        p.setPosition(p.length() - 200);
        p.play();
        QTRY_COMPARE_WITH_TIMEOUT(p.mode(), PlayerMode::Stopped, kPatience);
        QCOMPARE(p.notifyValue(), Notify::Success);
        QCOMPARE(p.position(), p.length());
        QVERIFY(mapped("libavformat"));
    }

    // Files cut off or damaged on the way, as downloads and full phones
    // leave them: each either does not open (with the media layer's error)
    // or opens and plays to its end, never past what the file holds.
    void damagedRecordingsFailOrPlayToTheirEnd_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<bool>("opens");
        QTest::newRow("M4A cut off before its index") << "cut.m4a" << "half" << false;
        QTest::newRow("WebM cut off") << "cut.webm" << "half" << true;
        QTest::newRow("MKV with a damaged stretch") << "hole.mkv" << "hole" << true;
        QTest::newRow("M4A with a damaged stretch") << "hole.m4a" << "hole" << true;
        QTest::newRow("noise named M4A") << "noise.m4a" << "noise" << false;
    }
    void damagedRecordingsFailOrPlayToTheirEnd()
    {
        QFETCH(QString, name);
        QFETCH(QString, damage);
        QFETCH(bool, opens);
        const QString file = path(name);
        const QStringList encoding = name.endsWith(".webm") ? QStringList{"-c:a", "libopus"}
                                   : name.endsWith(".mkv")  ? QStringList{"-c:a", "libvorbis"}
                                                            : QStringList{"-c:a", "aac"};
        const Made made = make(name, 48000, encoding);
        QVERIFY2(made.ok, qPrintable(made.why));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        if (damage == "half")
            bytes.truncate(bytes.size() / 2);
        for (qsizetype i = bytes.size() / 3; damage == "hole" && i < bytes.size() / 3 + 4000; ++i)
            bytes[i] = char(i * 7919 % 251);
        for (qsizetype i = 0; damage == "noise" && i < bytes.size(); ++i)
            bytes[i] = char(i * 7919 % 251);
        QVERIFY(f.resize(0) && f.seek(0) && f.write(bytes) == bytes.size());
        f.close();

        MediaPlayer p;
        p.setFileName(file);
        try {
            p.open();
        } catch (const MediaError& e) {
            QVERIFY2(!opens, qPrintable(e.message()));
            QVERIFY(e.message().contains(file));
            QCOMPARE(p.mode(), PlayerMode::NotOpen);
            return;
        }
        QVERIFY2(opens, "a file that cannot be read opened");
        QVERIFY2(p.length() > 0 && p.length() <= 6100, qPrintable(QString::number(p.length())));
        p.setPosition(std::max(0, p.length() - 3000));
        p.play();
        QTRY_COMPARE_WITH_TIMEOUT(p.mode(), PlayerMode::Stopped, kPatience);
        QCOMPARE(p.position(), p.length());
    }

    // MP3 files joined end to end (cat a.mp3 b.mp3 c.mp3), each with its own
    // Info header: the whole file counts, and every part is reached exactly.
    void joinedMp3PlaysWhole_data()
    {
        QTest::addColumn<QStringList>("encoding");
        QTest::newRow("constant rate") << QStringList{"-c:a", "libmp3lame", "-b:a", "128k"};
        QTest::newRow("variable rate") << QStringList{"-c:a", "libmp3lame", "-q:a", "4"};
    }
    void joinedMp3PlaysWhole()
    {
        QFETCH(QStringList, encoding);
        QByteArray joined;
        for (int part = 0; part < 3; ++part) {
            const QString name = QStringLiteral("del%1.mp3").arg(part);
            const Made made = make(name, 44100, encoding);
            QVERIFY2(made.ok, qPrintable(made.why));
            QFile f(path(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            joined += f.readAll();
        }
        const QString file = path("hela.mp3");
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(joined) == joined.size());
        out.close();
        const std::vector<float> reference = referenceDecode(file);
        const auto decoder = media::openDecoder(file);
        const int channels = decoder->channels();
        const std::int64_t frames = std::int64_t(reference.size()) / channels;
        // The whole, where the first file's header stopped at its 6 s.
        QVERIFY2(std::abs(decoder->frames() - 2 * kMp3Frame - frames) <= 44,
                 qPrintable(QStringLiteral("%1 frames, ffmpeg decodes %2").arg(decoder->frames()).arg(frames)));

        // The decoder's own reading from the start, against which its seeks
        // in every part must land to the frame.
        std::vector<float> whole(size_t(decoder->frames()) * size_t(channels));
        std::int64_t got = 0;
        for (long n; got < decoder->frames()
                     && (n = decoder->read(whole.data() + size_t(got) * size_t(channels), 4096)) > 0;)
            got += n;
        QCOMPARE(got, decoder->frames());
        for (const double at : {3.0, 8.0, 15.5, 17.0}) {
            const std::int64_t frame = std::int64_t(at * 44100);
            QVERIFY(decoder->seek(frame));
            std::vector<float> part(2048 * size_t(channels));
            long read = 0;
            while (read < 2048) {
                const long n = decoder->read(part.data() + size_t(read) * size_t(channels), 2048 - read);
                QVERIFY(n > 0);
                read += n;
            }
            double error = 0;
            const long own = bestOffset(whole, part, channels, frame, 4000, &error);
            QCOMPARE(own, 0L);
            QVERIFY2(error < 1e-4, qPrintable(QString::number(error)));
            // Where ffmpeg's decode has the same sound: within a millisecond,
            // once the next file's Info frame is counted at each join (a
            // frame of silence here, which ffmpeg leaves out).
            const long offset = bestOffset(reference, part, channels, frame, 6000, &error);
            const long joins = long(at / 6.0);
            QVERIFY2(std::abs(offset + joins * kMp3Frame) <= 44 && error < 0.05,
                     qPrintable(QStringLiteral("%1 s: %2 frames from ffmpeg's (difference %3)").arg(at).arg(offset).arg(error)));
        }
        MediaPlayer p;
        p.setFileName(file);
        p.open();
        QCOMPARE(p.length(), std::int32_t(decoder->frames() * 1000 / 44100));
        p.setPosition(17500);
        QCOMPARE(p.position(), 17500);
    }
};

QTEST_GUILESS_MAIN(MediaFormatsTest)
#include "media_formats_test.moc"
