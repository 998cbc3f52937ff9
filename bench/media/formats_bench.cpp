// The recordings FFmpeg's plug-in reads, long ones: time to open and know
// the length, and time of a seek with the first samples after it; and, for
// WAV and MP3, the same through FFmpeg beside libsndfile and libmpg123, with
// the lengths each finds (why those two keep their formats).
//   media_formats_bench [minutes=60]
//   media_formats_bench file...     the same for recordings of your own
#include "peak_memory.h"
#include "decoder.h"
#include "ffmpeg_plugin.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

using namespace platform::media;

namespace {
// Runs the ffmpeg program and blocks until it ends; false when it could not be started or returned
// a non-zero exit code. The container follows from the extension of `file`, since no output format
// is given.
bool make(const QString& file, double seconds, const QStringList& encoding)
{
    // The tone comes from ffmpeg's own lavfi source, so no input file is needed.
    QStringList arguments{"-v", "error", "-y", "-f", "lavfi", "-i",
                          QStringLiteral("sine=f=440:r=44100:d=%1").arg(seconds)};
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), arguments + encoding + QStringList{file});
    // -1 waits without limit: encoding an hour of sound may outlast the default timeout of 30
    // seconds.
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

// `open` is the way in to be timed, so one routine serves both openers. A file that throws on
// opening gets a line saying why, and the run goes on.
void measure(const char* what, const QString& file, std::unique_ptr<Decoder> (*open)(const QString&))
{
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<Decoder> d;
    try {
        d = open(file);
    } catch (const std::exception& e) {
        std::printf("  %-22s cannot open: %s\n", what, e.what());
        return;
    }
    const double openMs = timer.nsecsElapsed() / 1e6;
    // Samples are interleaved: 4096 frames of stereo take 8192 floats.
    std::vector<float> block(4096 * size_t(d->channels()));
    double worstSeek = 0;
    // The jumps go both back and forward: in 60 minutes to 30, 6, 54 and 15. The slowest is kept.
    for (const double at : {0.5, 0.1, 0.9, 0.25}) {
        timer.restart();
        // Seek and read are timed together, so work a decoder puts off until the first read is
        // counted too.
        d->seek(std::int64_t(double(d->frames()) * at));
        d->read(block.data(), 4096);
        worstSeek = std::max(worstSeek, timer.nsecsElapsed() / 1e6);
    }
    std::printf("  %-22s open + length %7.1f ms, length %lld frames, seek + first samples at most %5.1f ms, "
                "peak RSS %ld MB\n",
                what, openMs, qlonglong(d->frames()), worstSeek, peakRssMb());
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atof gives 0 for text that does not start with a number, so "talk.mp3" selects the list of
    // files and "90" a length in minutes. The first argument alone decides.
    if (argc > 1 && std::atof(argv[1]) <= 0) {
        for (int i = 1; i < argc; ++i) {
            std::printf("%s\n", argv[i]);
            measure("as the layer opens it", QString::fromLocal8Bit(argv[i]), openDecoder);
        }
        return 0;
    }
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60.0;
    QTemporaryDir dir;
    std::printf("recordings of %.0f minutes (a 440 Hz tone, 44.1 kHz mono), made by ffmpeg in %s\n", minutes,
                qPrintable(dir.path()));
    struct Kind {
        const char* name;
        QStringList encoding;
    };
    // The WAV needs no options: ffmpeg picks the codec from the extension.
    const Kind kinds[] = {{"memo.m4a", {"-c:a", "aac", "-b:a", "64k"}},
                          {"lesson.mkv", {"-c:a", "libvorbis"}},
                          {"call.webm", {"-c:a", "libopus"}},
                          {"radio.wma", {"-c:a", "wmav2"}},
                          {"talk.mp3", {"-c:a", "libmp3lame", "-b:a", "128k"}},
                          {"talk.wav", {}}};
    for (const Kind& k : kinds) {
        const QString file = dir.filePath(k.name);
        // A kind that fails, say for want of its encoder, is skipped alone.
        if (!make(file, minutes * 60, k.encoding)) {
            std::printf("%s: ffmpeg could not make it\n", k.name);
            continue;
        }
        std::printf("%s\n", k.name);
        measure("as the layer opens it", file, openDecoder);
        const QString suffix = QString::fromLatin1(k.name).section('.', -1);
        if (suffix == "mp3" || suffix == "wav")
            measure("through FFmpeg", file, openThroughFfmpeg);
    }
    return 0;
}
