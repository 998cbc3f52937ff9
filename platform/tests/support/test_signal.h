#pragma once
// Test recordings written on the spot, for the media tests and benchmarks: a
// 440 Hz tone (mono, 44.1 kHz, half scale) with silences where asked, as WAV
// or as constant- or variable-rate MP3 through libsndfile.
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
