#pragma once
// Test recordings written on the spot, for the media tests and benchmarks: a
// 440 Hz tone (mono, 44.1 kHz, half scale) with silences where asked, as WAV
// or as constant- or variable-rate MP3 through libsndfile.
#include <QFile>
#include <QString>
#include <cmath>
#include <sndfile.h>
#include <stdexcept>
#include <vector>

enum class SignalKind { Wav, Mp3Constant, Mp3Variable };

// Writes `seconds` of the tone, silent wherever quietAt(t) holds. Throws
// std::runtime_error when the file cannot be written.
template <class Quiet>
void writeTone(const QString& path, SignalKind kind, double seconds, Quiet quietAt)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = kind == SignalKind::Wav ? SF_FORMAT_WAV | SF_FORMAT_PCM_16
                                          : SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(path.toUtf8().constData(), SFM_WRITE, &info);
    if (!f)
        throw std::runtime_error(sf_strerror(nullptr));
    if (kind != SignalKind::Wav) {
        int mode = kind == SignalKind::Mp3Constant ? SF_BITRATE_MODE_CONSTANT : SF_BITRATE_MODE_VARIABLE;
        sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    }
    const long total = long(seconds * 44100);
    std::vector<float> block(44100);
    for (long at = 0; at < total; at += long(block.size())) {
        const long n = std::min<long>(long(block.size()), total - at);
        for (long i = 0; i < n; ++i) {
            const double t = double(at + i) / 44100;
            block[size_t(i)] = quietAt(t) ? 0.0f : float(0.5 * std::sin(2 * M_PI * 440 * t));
        }
        sf_writef_float(f, block.data(), n);
    }
    sf_close(f);
}

inline void writeTone(const QString& path, SignalKind kind, double seconds)
{
    writeTone(path, kind, seconds, [](double) { return false; });
}

// The benchmarks' signal: half a second of silence from 5 s past every ten.
inline bool silentAt(double t)
{
    const double inTen = std::fmod(t, 10.0);
    return inTen >= 5.0 && inTen < 5.5;
}

inline void writeSignal(const QString& path, SignalKind kind, double seconds)
{
    writeTone(path, kind, seconds, silentAt);
}

// Removes the Xing/Info frame (the frame count and the encoder's gapless
// figures) from an MPEG-1 layer III file, as some encoders never write one.
// Copies in pieces, so that a long file costs no memory. Returns false when
// the file has no such frame.
inline bool stripInfoFrame(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = in.read(1 << 16);
    qsizetype at = 0;
    if (data.startsWith("ID3") && data.size() >= 10) {
        const auto b = [&](int i) { return qsizetype(quint8(data[i]) & 0x7f); };
        at = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9)) + ((data[5] & 0x10) ? 10 : 0);
    }
    if (at + 48 > data.size() || quint8(data[at]) != 0xff || (quint8(data[at + 1]) & 0xfe) != 0xfa)
        return false; // not MPEG-1 layer III
    static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[] = {44100, 48000, 32000, 0};
    const int bitrate = kbps[quint8(data[at + 2]) >> 4];
    const int rate = rates[(quint8(data[at + 2]) >> 2) & 3];
    if (!bitrate || !rate)
        return false;
    const int padding = (quint8(data[at + 2]) >> 1) & 1;
    const bool mono = (quint8(data[at + 3]) >> 6) == 3;
    const qsizetype frame = 144000 * bitrate / rate + padding;
    const QByteArray tag = data.mid(at + 4 + (mono ? 17 : 32), 4);
    if (tag != "Xing" && tag != "Info")
        return false;

    QFile out(path + ".stripped");
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    bool ok = out.write(data.left(at)) == at && in.seek(at + frame);
    while (ok && !in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        ok = !piece.isEmpty() && out.write(piece) == piece.size();
    }
    in.close();
    out.close();
    return ok && QFile::remove(path) && QFile::rename(out.fileName(), path);
}

// The long recordings the benchmarks measure: WAV, constant-rate MP3 with and
// without its Info frame, variable-rate MP3.
struct BenchRecording {
    SignalKind kind;
    const char* name;
    bool withoutInfo;
};
inline constexpr BenchRecording kBenchRecordings[] = {{SignalKind::Wav, "long.wav", false},
                                                      {SignalKind::Mp3Constant, "cbr.mp3", false},
                                                      {SignalKind::Mp3Constant, "cbr-no-info.mp3", true},
                                                      {SignalKind::Mp3Variable, "vbr.mp3", false}};

// Writes the benchmarks' signal as `recording`; false when its Info frame
// was to go and could not.
inline bool writeBenchRecording(const QString& path, const BenchRecording& recording, double seconds)
{
    writeSignal(path, recording.kind, seconds);
    return !recording.withoutInfo || stripInfoFrame(path);
}
