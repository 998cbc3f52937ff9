#include "decoder.h"
#include "platform/media_player.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <mpg123.h>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::media {

namespace {
// The reader mpg123 goes through: stdio with a large buffer, because its own
// reader makes a system call per frame header, which makes the first seek
// into a long VBR file take hundreds of milliseconds.
constexpr size_t kReadBuffer = 256 * 1024;
// What an MPEG layer III decoder holds back at the start, on top of the
// encoder's delay that a LAME tag gives.
constexpr long kDecoderDelay = 529;

struct Source {
    FILE* file = nullptr;
    const std::atomic<bool>* cancelled = nullptr; // a read fails once set
};

mpg123_ssize_t readFile(void* handle, void* buffer, size_t bytes)
{
    auto* source = static_cast<Source*>(handle);
    if (source->cancelled && *source->cancelled)
        return -1;
    const size_t got = std::fread(buffer, 1, bytes, source->file);
    return got == 0 && std::ferror(source->file) ? -1 : mpg123_ssize_t(got);
}

off_t seekFile(void* handle, off_t offset, int whence)
{
    FILE* f = static_cast<Source*>(handle)->file;
    return fseeko(f, offset, whence) == 0 ? ftello(f) : off_t(-1);
}

void closeFile(void* handle)
{
    auto* source = static_cast<Source*>(handle);
    std::fclose(source->file);
    delete source;
}

QString mpgText(mpg123_handle* mh, int error)
{
    return QString::fromUtf8(mh ? mpg123_strerror(mh) : mpg123_plain_strerror(error));
}

// A handle set up the one way both the decoder and its index scan read the
// file, so that the frames they count are the same frames.
mpg123_handle* newHandle(int* error)
{
    static std::once_flag initialised;
    std::call_once(initialised, [] { mpg123_init(); });
    mpg123_handle* mh = mpg123_new(nullptr, error);
    if (!mh)
        return nullptr;
    // Eight frames decoded ahead of a seek fill the bit reservoir, so a seek
    // into a VBR file is not followed by a quiet lead-in.
    mpg123_param(mh, MPG123_PREFRAMES, 8, 0);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET | MPG123_FORCE_FLOAT, 0);
    mpg123_format_none(mh);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    return mh;
}

// Opens `file` on `mh` through the buffered reader. Returns an errno value,
// -1 when mpg123 refused the stream, 0 on success.
int openOn(mpg123_handle* mh, const QByteArray& file, const std::atomic<bool>* cancelled)
{
    FILE* f = std::fopen(file.constData(), "rb");
    if (!f)
        return errno ? errno : EIO;
    std::setvbuf(f, nullptr, _IOFBF, kReadBuffer);
    auto* source = new Source{f, cancelled};
    mpg123_replace_reader_handle(mh, readFile, seekFile, closeFile);
    if (mpg123_open_handle(mh, source) != MPG123_OK) {
        closeFile(source);
        return -1;
    }
    return 0;
}

// Whether the audio that a header says is `bytes` long from `start` is all
// the file holds: past it may come a tag (ID3v1, APE), but no further frames
// and no further file's ID3v2 tag.
bool coversTheFile(FILE* f, long start, long bytes)
{
    constexpr long kTrailingTag = 128; // ID3v1
    if (std::fseek(f, 0, SEEK_END) != 0)
        return true;
    const long size = std::ftell(f);
    if (size - (start + bytes) <= kTrailingTag)
        return true;
    unsigned char next[3] = {};
    if (std::fseek(f, start + bytes, SEEK_SET) != 0 || std::fread(next, 1, 3, f) != 3)
        return true;
    const bool frame = next[0] == 0xff && (next[1] & 0xe0) == 0xe0;
    return !frame && std::memcmp(next, "ID3", 3) != 0;
}

// Whether the stream's first frame is a Xing/Info or VBRI frame that gives
// the number of frames of the whole file. Without one, mpg123's length is a
// guess from the file size and the first frame (0.5 % long on a
// constant-rate file whose frames alternate in size), while it still calls
// its positions accurate. Sets `joined` where the header covers only the
// first of several files joined end to end.
bool declaresFrameCount(const QByteArray& file, bool* joined)
{
    FILE* f = std::fopen(file.constData(), "rb");
    if (!f)
        return false;
    unsigned char head[10] = {};
    long start = 0;
    if (std::fread(head, 1, 10, f) == 10 && std::memcmp(head, "ID3", 3) == 0)
        start = 10 + (long(head[6] & 0x7f) << 21 | long(head[7] & 0x7f) << 14
                      | long(head[8] & 0x7f) << 7 | long(head[9] & 0x7f))
              + ((head[5] & 0x10) ? 10 : 0);
    unsigned char frame[64] = {};
    const bool read = std::fseek(f, start, SEEK_SET) == 0 && std::fread(frame, 1, sizeof frame, f) == sizeof frame;
    bool declared = false;
    if (read && frame[0] == 0xff && (frame[1] & 0xe0) == 0xe0) {
        const bool mpeg1 = (frame[1] & 0x18) == 0x18;
        const bool mono = (frame[3] >> 6) == 3;
        const int xingAt = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
        const unsigned char* tag = frame + xingAt;
        if ((std::memcmp(tag, "Xing", 4) == 0 || std::memcmp(tag, "Info", 4) == 0) && (tag[7] & 1)) {
            declared = true;
            // Files joined end to end (cat a.mp3 b.mp3) keep the first one's
            // header: its byte count then ends where the next file begins.
            if (tag[7] & 2) {
                const unsigned char* b = tag + 12;
                const long bytes = long(b[0]) << 24 | long(b[1]) << 16 | long(b[2]) << 8 | long(b[3]);
                declared = coversTheFile(f, start, bytes);
                *joined = !declared;
            }
        } else {
            declared = std::memcmp(frame + 36, "VBRI", 4) == 0;
        }
    }
    std::fclose(f);
    return declared;
}

// Whether the file ends in a run of zero bytes, as a download cut off inside
// a file made at its full size does. Its frame count then promises frames
// that are not there, and a seek among them reads through every zero byte
// (seconds on a long file), so the frames are counted instead.
bool endsInZeros(const QByteArray& file)
{
    constexpr long kTail = 4096;
    FILE* f = std::fopen(file.constData(), "rb");
    if (!f)
        return false;
    unsigned char tail[kTail];
    size_t got = 0;
    if (std::fseek(f, -kTail, SEEK_END) == 0)
        got = std::fread(tail, 1, sizeof tail, f);
    std::fclose(f);
    return got == sizeof tail && std::all_of(tail, tail + got, [](unsigned char b) { return b == 0; });
}

// mpg123 finds a frame by reading every frame header from the last one it
// indexed, so the first seek deep into a long file would read through it all
// (over a hundred milliseconds for two hours). A thread of its own reads the
// headers once, on a handle of its own, right after the file is opened; the
// decoder takes the finished index at its next seek.
class IndexScan {
public:
    explicit IndexScan(const QByteArray& file) : thread_([this, file] { run(file); }) {}
    ~IndexScan()
    {
        cancelled_ = true;
        thread_.join();
    }
    // Once the scan has finished, gives its index (if it got one) to mh and
    // returns true; false while it runs.
    bool finishInto(mpg123_handle* mh)
    {
        if (!done_)
            return false;
        if (!offsets_.empty())
            mpg123_set_index(mh, offsets_.data(), step_, offsets_.size());
        return true;
    }

private:
    void run(const QByteArray& file)
    {
        int error = MPG123_OK;
        mpg123_handle* mh = newHandle(&error);
        if (mh && openOn(mh, file, &cancelled_) == 0) {
            off_t* offsets = nullptr;
            off_t step = 0;
            size_t fill = 0;
            if (mpg123_scan(mh) == MPG123_OK && !cancelled_
                && mpg123_index(mh, &offsets, &step, &fill) == MPG123_OK && fill > 0) {
                offsets_.assign(offsets, offsets + fill);
                step_ = step;
            }
            mpg123_close(mh);
        }
        if (mh)
            mpg123_delete(mh);
        done_ = true;
    }

    std::atomic<bool> cancelled_{false};
    std::atomic<bool> done_{false};
    std::vector<off_t> offsets_; // written before done_, read after
    off_t step_ = 1;
    std::thread thread_; // last: starts once the rest is in place
};

class MpegDecoder : public Decoder {
public:
    explicit MpegDecoder(const QString& file)
    {
        int error = MPG123_OK;
        mh_ = newHandle(&error);
        if (!mh_)
            fail(file, mpgText(nullptr, error));
        const QByteArray name = QFile::encodeName(file);
        bool joined = false;
        const bool declared = declaresFrameCount(name, &joined);
        // The first file's encoder delay and padding are no figures for the
        // joined whole: mpg123 applies them at the joins differently when it
        // seeks than when it reads on (a seek into the second file landed 648
        // frames early), so such a file is read as it is, frame by frame.
        if (joined)
            mpg123_param(mh_, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        const int opened = openOn(mh_, name, nullptr);
        if (opened > 0)
            fail(file, QString::fromLocal8Bit(std::strerror(opened)));
        if (opened < 0)
            fail(file, mpgText(mh_, 0));
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mh_, &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
            fail(file, mpgText(mh_, 0));
        try {
            requireOutputFormat(file, int(rate), channels);
        } catch (...) {
            release();
            throw;
        }
        mpg123_format_none(mh_); // the format stays fixed from here on
        mpg123_format(mh_, rate, channels, MPG123_ENC_FLOAT_32);

        // With a Xing/Info header the frame count is exact at once (unless the
        // file was cut off, see endsInZeros); otherwise mpg123 would only
        // estimate from the file size and the first frame, so the headers are
        // read through (headers only, nothing is decoded).
        // That scan leaves the seek index complete too; otherwise it is
        // built beside the playing.
        const bool counted = declared && !endsInZeros(name);
        if (!counted && mpg123_scan(mh_) != MPG123_OK)
            fail(file, mpgText(mh_, 0));
        const off_t samples = mpg123_length(mh_);
        if (samples <= 0)
            fail(file, QStringLiteral("no MPEG audio frames"));
        rate_ = int(rate);
        channels_ = channels;
        frames_ = samples;
        if (joined) {
            // The first file's own lead-in still goes, as its decoder drops it
            // (its encoder's delay and the decoder's 529 frames).
            long delay = 0;
            if (mpg123_getstate(mh_, MPG123_ENC_DELAY, &delay, nullptr) == MPG123_OK && delay > 0
                && delay + kDecoderDelay < frames_) {
                lead_ = delay + kDecoderDelay;
                frames_ -= lead_;
                mpg123_seek(mh_, off_t(lead_), SEEK_SET);
            }
        }
        if (counted)
            scan_ = std::make_unique<IndexScan>(name);
    }
    ~MpegDecoder() override
    {
        scan_.reset();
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
        // A file cut off ends in a broken frame: past the frames counted,
        // that is the end of the recording, not damage within it.
        if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT && done == 0)
            return mpg123_tell(mh_) >= lead_ + frames_ ? 0 : -1;
        return long(done / (size_t(channels_) * sizeof(float)));
    }
    bool seek(std::int64_t frame) override
    {
        if (scan_ && scan_->finishInto(mh_))
            scan_.reset();
        return mpg123_seek(mh_, off_t(lead_ + frame), SEEK_SET) >= 0;
    }

private:
    void release()
    {
        if (mh_) {
            mpg123_close(mh_);
            mpg123_delete(mh_);
            mh_ = nullptr;
        }
    }
    [[noreturn]] void fail(const QString& file, const QString& why)
    {
        release();
        throw MediaError(QStringLiteral("Cannot open \"%1\" as MPEG audio: %2").arg(file, why));
    }

    mpg123_handle* mh_ = nullptr;
    std::unique_ptr<IndexScan> scan_;
    std::int64_t lead_ = 0; // frames before the recording's first, read past
};
} // namespace

std::unique_ptr<Decoder> openMpeg(const QString& file)
{
    return std::make_unique<MpegDecoder>(file);
}

} // namespace platform::media
