/*
 * Reads sound files through libsndfile as a Decoder. openSoundFile() opens the handle and passes
 * it to SndfileDecoder, which closes it on destruction or when it refuses the file. The
 * constructor settles rate, channels and length first; reads and seeks then go straight to the
 * library, counted in frames rather than samples.
 */
#include "decoder.h"
#include "platform/media_player.h"

#include <QFile>
#include <sndfile.h>
#include <vector>

namespace platform::media {

namespace {
class SndfileDecoder : public Decoder {
public:
    SndfileDecoder(SNDFILE* sf, const SF_INFO& info, const QString& file) : sf_(sf)
    {
        if (info.channels <= 0 || info.samplerate <= 0 || info.frames <= 0) {
            // A constructor that throws gets no destructor call, so the handle is closed by hand
            // before leaving.
            sf_close(sf_);
            throw MediaError(QStringLiteral("\"%1\" holds no sound").arg(file));
        }
        try {
            requireOutputFormat(file, info.samplerate, info.channels);
        } catch (...) {
            sf_close(sf_);
            throw;
        }
        rate_ = info.samplerate;
        channels_ = info.channels;
        frames_ = info.frames;
        // The largest count is libsndfile's word for a length it does not
        // know (an Ogg stream cut before its last page): read through to learn it.
        if (frames_ == SF_COUNT_MAX) {
            // Needs channels_ set already, as the scratch buffer is sized by it. Counting leaves
            // the file at its end, hence the seek back to frame 0.
            frames_ = countFrames();
            if (frames_ == 0 || sf_seek(sf_, 0, SEEK_SET) != 0) {
                sf_close(sf_);
                throw MediaError(QStringLiteral("\"%1\" holds no sound").arg(file));
            }
        }
    }
    ~SndfileDecoder() override { sf_close(sf_); }

    long read(float* out, long frames) override
    {
        const sf_count_t got = sf_readf_float(sf_, out, frames);
        // Zero frames without an error is the normal end; with one, -1 lets the feed report
        // damage. Frames that did arrive are passed on first.
        if (got == 0 && sf_error(sf_) != SF_ERR_NO_ERROR)
            return -1;
        return long(got);
    }
    bool seek(std::int64_t frame) override { return sf_seek(sf_, frame, SEEK_SET) >= 0; }

private:
    std::int64_t countFrames()
    {
        std::vector<float> scratch(size_t(4096 * channels_));
        std::int64_t total = 0;
        for (sf_count_t got; (got = sf_readf_float(sf_, scratch.data(), 4096)) > 0;)
            total += got;
        return total;
    }

    SNDFILE* sf_ = nullptr;
};
} // namespace

std::unique_ptr<Decoder> openSoundFile(const QString& file, bool* unknownFormat)
{
    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(file).constData(), SFM_READ, &info);
    if (!sf) {
        const int error = sf_error(nullptr);
        // A caller that passes the flag gets null for an unrecognised format instead of an
        // exception. The flag is only set here, so it must start out false.
        if (unknownFormat && error == SF_ERR_UNRECOGNISED_FORMAT) {
            *unknownFormat = true;
            return nullptr;
        }
        throw MediaError(QStringLiteral("Cannot open \"%1\": %2").arg(file, QString::fromUtf8(sf_strerror(nullptr))));
    }
    return std::make_unique<SndfileDecoder>(sf, info, file);
}

} // namespace platform::media
