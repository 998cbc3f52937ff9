#include "decoder.h"
#include "platform/media_player.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mpg123.h>
#include <mutex>

namespace platform::media {

namespace {
// The reader mpg123 goes through: stdio with a large buffer, because its own
// reader makes a system call per frame header, which makes the first seek
// into a long VBR file take hundreds of milliseconds.
constexpr size_t kReadBuffer = 256 * 1024;

mpg123_ssize_t readFile(void* handle, void* buffer, size_t bytes)
{
    auto* f = static_cast<FILE*>(handle);
    const size_t got = std::fread(buffer, 1, bytes, f);
    return got == 0 && std::ferror(f) ? -1 : mpg123_ssize_t(got);
}

off_t seekFile(void* handle, off_t offset, int whence)
{
    auto* f = static_cast<FILE*>(handle);
    return fseeko(f, offset, whence) == 0 ? ftello(f) : off_t(-1);
}

void closeFile(void* handle)
{
    std::fclose(static_cast<FILE*>(handle));
}

QString mpgText(mpg123_handle* mh, int error)
{
    return QString::fromUtf8(mh ? mpg123_strerror(mh) : mpg123_plain_strerror(error));
}

class MpegDecoder : public Decoder {
public:
    explicit MpegDecoder(const QString& file)
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { mpg123_init(); });

        int error = MPG123_OK;
        mh_ = mpg123_new(nullptr, &error);
        if (!mh_)
            fail(file, mpgText(nullptr, error));
        // Eight frames decoded ahead of a seek fill the bit reservoir, so a seek
        // into a VBR file is not followed by a quiet lead-in.
        mpg123_param(mh_, MPG123_PREFRAMES, 8, 0);
        mpg123_param(mh_, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
        mpg123_format_none(mh_);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        for (size_t i = 0; i < count; ++i)
            mpg123_format(mh_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

        FILE* f = std::fopen(QFile::encodeName(file).constData(), "rb");
        if (!f)
            fail(file, QString::fromLocal8Bit(std::strerror(errno)));
        std::setvbuf(f, nullptr, _IOFBF, kReadBuffer);
        mpg123_replace_reader_handle(mh_, readFile, seekFile, closeFile);
        if (mpg123_open_handle(mh_, f) != MPG123_OK) {
            std::fclose(f);
            fail(file, mpgText(mh_, 0));
        }
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
            fail(file, mpgText(mh_, 0));
        mpg123_format_none(mh_); // the format stays fixed from here on
        mpg123_format(mh_, rate, channels, MPG123_ENC_FLOAT_32);

        // With a Xing/Info header the frame count is exact at once; otherwise
        // mpg123 would only estimate from the file size and the first frame, so
        // the headers are read through (headers only, nothing is decoded).
        long accurate = 0;
        mpg123_getstate(mh_, MPG123_ACCURATE, &accurate, nullptr);
        if (!accurate && mpg123_scan(mh_) != MPG123_OK)
            fail(file, mpgText(mh_, 0));
        const off_t samples = mpg123_length(mh_);
        if (samples <= 0)
            fail(file, QStringLiteral("no MPEG audio frames"));
        rate_ = int(rate);
        channels_ = channels;
        frames_ = samples;
    }
    ~MpegDecoder() override
    {
        if (mh_) {
            mpg123_close(mh_);
            mpg123_delete(mh_);
        }
    }

    long read(float* out, long frames) override
    {
        const size_t wanted = size_t(frames) * size_t(channels_) * sizeof(float);
        size_t done = 0;
        int result = mpg123_read(mh_, reinterpret_cast<unsigned char*>(out), wanted, &done);
        if (result == MPG123_NEW_FORMAT && done == 0)
            result = mpg123_read(mh_, reinterpret_cast<unsigned char*>(out), wanted, &done);
        if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT && done == 0)
            return -1;
        return long(done / (size_t(channels_) * sizeof(float)));
    }
    bool seek(std::int64_t frame) override { return mpg123_seek(mh_, off_t(frame), SEEK_SET) >= 0; }

private:
    [[noreturn]] void fail(const QString& file, const QString& why)
    {
        if (mh_) {
            mpg123_close(mh_);
            mpg123_delete(mh_);
            mh_ = nullptr;
        }
        throw MediaError(QStringLiteral("Cannot open \"%1\" as MPEG audio: %2").arg(file, why));
    }

    mpg123_handle* mh_ = nullptr;
};
} // namespace

std::unique_ptr<Decoder> openMpeg(const QString& file)
{
    return std::make_unique<MpegDecoder>(file);
}

} // namespace platform::media
