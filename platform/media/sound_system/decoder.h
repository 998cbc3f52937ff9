#pragma once
// A recording read as a stream of float samples, seekable to the sample.
#include <QString>
#include <cstdint>
#include <memory>

namespace platform::media {

class Decoder {
public:
    virtual ~Decoder() = default;
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    // Length in sample frames.
    std::int64_t frames() const { return frames_; }
    // Interleaved frames into out; 0 at the end, -1 on a damaged stream.
    virtual long read(float* out, long frames) = 0;
    virtual bool seek(std::int64_t frame) = 0;

protected:
    int rate_ = 0;
    int channels_ = 0;
    std::int64_t frames_ = 0;
};

// What the output takes from a file: one to eight channels (SDL's converter
// takes no more, and is told the count in 8 bits) at 1 kHz to 384 kHz. A
// header outside that is damaged, and a rate of a few hertz would be
// resampled to hundreds of megabytes. Throws MediaError naming the file.
void requireOutputFormat(const QString& file, int rate, int channels);

// WAV, FLAC, OGG and the other formats libsndfile reads. Throws MediaError;
// given unknownFormat, a file in no format libsndfile knows sets it instead
// and gives no decoder.
std::unique_ptr<Decoder> openSoundFile(const QString& file, bool* unknownFormat = nullptr);
// MP3 (and the other MPEG audio layers). Throws MediaError.
std::unique_ptr<Decoder> openMpeg(const QString& file);
// MP3 by its extension, else libsndfile, else (AAC, video sound tracks, WMA,
// AMR and the rest) FFmpeg's libraries, loaded only then.
std::unique_ptr<Decoder> openDecoder(const QString& file);

} // namespace platform::media
