// The plug-in of the sound system that reads what neither libsndfile nor
// libmpg123 reads (AAC and M4A, the sound of MP4/MKV/WebM/MOV videos, WMA,
// AMR, ...) through FFmpeg's libraries. A library of its own, opened only for
// such a file, so that a program playing WAV or MP3 never maps FFmpeg.
//
// Exact to the sample: opening reads every packet of the sound track once
// (no decoding) and notes where each begins in the decoded samples; a seek
// goes to a packet a little before the frame asked for, decodes from there
// and drops the samples ahead of it.
#include "decoder.h"
#include "ffmpeg_plugin.h"
#include "platform/media_player.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavcodec/vorbis_parser.h>
#include <libavformat/avformat.h>
#include <libavutil/intreadwrite.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
}

namespace platform::media {

namespace {
constexpr int kIoBuffer = 64 * 1024;
// Packets decoded (and dropped) ahead of a seek's target, and at least half
// a second: a codec whose frames overlap (AAC, Vorbis, WMA) or that keeps a
// bit reservoir (MP3) needs the frames before to give the target's samples
// right.
constexpr int kPrerollPackets = 4;

QString avText(int error)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return QString::fromUtf8(text);
}

// The file is read through our own reader, and nothing else may be opened:
// a playlist or reference file would otherwise make FFmpeg open whatever
// names or addresses it holds.
int readFile(void* handle, uint8_t* buffer, int bytes)
{
    FILE* f = static_cast<FILE*>(handle);
    const size_t got = std::fread(buffer, 1, size_t(bytes), f);
    if (got == 0)
        return std::ferror(f) ? AVERROR(EIO) : AVERROR_EOF;
    return int(got);
}

int64_t seekFile(void* handle, int64_t offset, int whence)
{
    FILE* f = static_cast<FILE*>(handle);
    if (whence & AVSEEK_SIZE) {
        struct stat info {};
        return fstat(fileno(f), &info) == 0 ? int64_t(info.st_size) : AVERROR(EIO);
    }
    whence &= ~AVSEEK_FORCE;
    return fseeko(f, off_t(offset), whence) == 0 ? int64_t(ftello(f)) : AVERROR(EIO);
}

int refuseOtherFiles(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**)
{
    return AVERROR(EPERM);
}

class FfmpegDecoder : public Decoder {
public:
    explicit FfmpegDecoder(const QString& file) : name_(file)
    {
        try {
            open();
            scan();
            seek(0);
        } catch (...) {
            release();
            throw;
        }
    }
    ~FfmpegDecoder() override { release(); }

    long read(float* out, long frames) override
    {
        long done = 0;
        while (done < frames) {
            if (pendingAt_ < pendingFrames_) {
                const long n = std::min<long>(frames - done, long(pendingFrames_ - pendingAt_));
                std::memcpy(out + size_t(done) * size_t(channels_),
                            pending_.data() + pendingAt_ * size_t(channels_),
                            size_t(n) * size_t(channels_) * sizeof(float));
                pendingAt_ += size_t(n);
                done += n;
                next_ += n;
                continue;
            }
            if (next_ >= frames_)
                break; // the length is the promise: nothing is played beyond it
            const int got = decodeMore();
            if (got < 0)
                return done > 0 ? done : -1;
            if (got == 0)
                break;
        }
        return done;
    }

    bool seek(std::int64_t frame) override
    {
        frame = std::clamp<std::int64_t>(frame, 0, frames_);
        pendingAt_ = pendingFrames_ = 0;
        next_ = frame;
        ended_ = false;
        // The packet holding the frame, then a few before it (and the codec's
        // own pre-roll, Opus's 80 ms).
        auto at = std::upper_bound(index_.begin(), index_.end(), frame,
                                   [](std::int64_t f, const Packet& p) { return f < p.first; });
        std::size_t start = at == index_.begin() ? 0 : std::size_t(at - index_.begin()) - 1;
        // Half a second at least: Opus needs more than the 80 ms it asks for to
        // give the same samples as a decode from the start.
        const std::int64_t preroll = std::max<std::int64_t>(codec_->seek_preroll, rate_ / 2);
        start = start > kPrerollPackets ? start - kPrerollPackets : 0;
        while (start > 0 && index_[start].first > frame - preroll)
            --start;
        return goToPacket(start);
    }

private:
    struct Packet {
        std::int64_t pts;    // as the demuxer stamps it
        std::int64_t pos;    // byte offset in the file
        std::int64_t first;  // the first decoded frame it gives
        std::int64_t frames; // how many it gives
    };

    [[noreturn]] void fail(const QString& why)
    {
        throw MediaError(QStringLiteral("Cannot open \"%1\": %2").arg(name_, why));
    }

    void open()
    {
        file_ = std::fopen(QFile::encodeName(name_).constData(), "rb");
        if (!file_)
            fail(QString::fromLocal8Bit(std::strerror(errno)));
        auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
        io_ = buffer ? avio_alloc_context(buffer, kIoBuffer, 0, file_, readFile, nullptr, seekFile) : nullptr;
        if (!io_) {
            av_free(buffer);
            fail(QStringLiteral("out of memory"));
        }
        format_ = avformat_alloc_context();
        if (!format_)
            fail(QStringLiteral("out of memory"));
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        format_->io_open = refuseOtherFiles;
        // The name helps the probe of formats without a signature (raw AAC).
        int error = avformat_open_input(&format_, QFile::encodeName(name_).constData(), nullptr, nullptr);
        if (error < 0)
            fail(avText(error)); // format_ is freed and null
        if ((error = avformat_find_stream_info(format_, nullptr)) < 0)
            fail(avText(error));

        // The first sound track FFmpeg can decode; every other track is skipped.
        const AVCodec* decoder = nullptr;
        for (unsigned i = 0; i < format_->nb_streams; ++i) {
            const AVCodecParameters* p = format_->streams[i]->codecpar;
            if (stream_ < 0 && p->codec_type == AVMEDIA_TYPE_AUDIO && (decoder = avcodec_find_decoder(p->codec_id)))
                stream_ = int(i);
            else
                format_->streams[i]->discard = AVDISCARD_ALL;
        }
        if (stream_ < 0)
            fail(QStringLiteral("no sound track that can be decoded"));
        decoder_ = decoder;
        if (const int opened = openCodec(); opened < 0)
            fail(avText(opened));
        rate_ = codec_->sample_rate;
        channels_ = codec_->ch_layout.nb_channels;
        if (rate_ <= 0 || channels_ <= 0)
            fail(QStringLiteral("the sound track has no sample rate or channels"));
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!packet_ || !frame_)
            fail(QStringLiteral("out of memory"));
    }

    // A fresh decoder: after a seek it starts as it does at the start of the
    // file, where the index was measured, which a flushed one need not do
    // (a flushed Opus decoder forgets the encoder's delay it drops).
    int openCodec()
    {
        avcodec_free_context(&codec_);
        codec_ = avcodec_alloc_context3(decoder_);
        if (!codec_)
            return AVERROR(ENOMEM);
        const AVStream* st = format_->streams[stream_];
        int error = avcodec_parameters_to_context(codec_, st->codecpar);
        if (error < 0)
            return error;
        codec_->pkt_timebase = st->time_base;
        return avcodec_open2(codec_, decoder_, nullptr);
    }

    // How many decoded frames a packet gives: its codec's fixed frame size
    // where it has one (container time stamps may be whole milliseconds),
    // else its duration, less what the container marks to be dropped (the
    // encoder's delay at the start, its padding at the end).
    std::int64_t framesOf(const AVPacket* p)
    {
        if (p->flags & AV_PKT_FLAG_DISCARD)
            return 0;
        const AVStream* st = format_->streams[stream_];
        // Vorbis frames come in two sizes, told by each packet's first bits.
        const AVCodecID id = st->codecpar->codec_id;
        // For WMA, FFmpeg's frame count is a guess from the bit rate.
        const bool guessed = id == AV_CODEC_ID_WMAV1 || id == AV_CODEC_ID_WMAV2 || id == AV_CODEC_ID_WMAPRO
                          || id == AV_CODEC_ID_WMAVOICE || id == AV_CODEC_ID_WMALOSSLESS;
        std::int64_t n = vorbis_                   ? av_vorbis_parse_frame(vorbis_, p->data, p->size)
                       : id == AV_CODEC_ID_OPUS    ? opusFrames(p)
                       : guessed                   ? 0
                                                   : av_get_audio_frame_duration2(st->codecpar, p->size);
        if (n <= 0) {
            // A duration counts only where its time base splits into whole
            // frames (MP4's and Ogg's do; the milliseconds of MKV and ASF do not).
            const std::int64_t scaled = std::int64_t(p->duration) * st->time_base.num * rate_;
            if (p->duration > 0 && scaled % st->time_base.den == 0)
                n = scaled / st->time_base.den;
            else
                uncounted_ = true;
        }
        size_t bytes = 0;
        if (const uint8_t* skip = av_packet_get_side_data(p, AV_PKT_DATA_SKIP_SAMPLES, &bytes); skip && bytes >= 8)
            n -= std::int64_t(AV_RL32(skip)) + std::int64_t(AV_RL32(skip + 4));
        return std::max<std::int64_t>(n, 0);
    }

    // An Opus packet's frames, from its table-of-contents byte (RFC 6716, 3.1).
    static std::int64_t opusFrames(const AVPacket* p)
    {
        if (p->size < 1)
            return 0;
        const int config = p->data[0] >> 3;
        static constexpr int silk[] = {480, 960, 1920, 2880};
        static constexpr int celt[] = {120, 240, 480, 960};
        const int perFrame = config < 12 ? silk[config & 3] : config < 16 ? (config & 1 ? 960 : 480) : celt[config & 3];
        int count = 1;
        switch (p->data[0] & 3) {
        case 0: count = 1; break;
        case 1:
        case 2: count = 2; break;
        default: count = p->size >= 2 ? p->data[1] & 0x3f : 0; break;
        }
        return std::int64_t(perFrame) * count;
    }

    void scan()
    {
        const AVCodecParameters* par = format_->streams[stream_]->codecpar;
        if (par->codec_id == AV_CODEC_ID_VORBIS)
            vorbis_ = av_vorbis_parse_init(par->extradata, par->extradata_size);
        std::int64_t total = 0;
        int error = 0;
        while ((error = av_read_frame(format_, packet_)) >= 0) {
            if (packet_->stream_index == stream_) {
                index_.push_back({packet_->pts, packet_->pos, total, 0});
                index_.back().frames = framesOf(packet_);
                total += index_.back().frames;
            }
            av_packet_unref(packet_);
        }
        // A file cut off plays up to where it breaks.
        if (index_.empty() || (total <= 0 && !uncounted_))
            fail(error == AVERROR_EOF ? QStringLiteral("no sound in the sound track") : avText(error));
        frames_ = total;
        if (uncounted_)
            countByDecoding();
        else
            calibrate();
    }

    // Where packets do not tell their frames (WMA): decodes the whole track
    // once and counts, each packet credited with what came out after it.
    void countByDecoding()
    {
        if (!goToPacket(0))
            fail(QStringLiteral("the sound track cannot be read back"));
        std::int64_t total = 0;
        std::size_t sent = 0;
        bool draining = false;
        for (;;) {
            const int error = avcodec_receive_frame(codec_, frame_);
            if (error == 0) {
                const std::size_t k = sent > 0 ? sent - 1 : 0;
                index_[k].frames += frame_->nb_samples;
                total += frame_->nb_samples;
                av_frame_unref(frame_);
                continue;
            }
            if (error == AVERROR_EOF || draining)
                break;
            if (error != AVERROR(EAGAIN) && error != AVERROR_INVALIDDATA)
                break;
            if (!held_ && !readOwnPacket()) {
                avcodec_send_packet(codec_, nullptr);
                draining = true;
                continue;
            }
            held_ = false;
            if (sent < index_.size())
                index_[sent].frames = 0;
            const int result = avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            if (result == AVERROR_INVALIDDATA)
                continue; // gives nothing, as in the decode a seek makes
            ++sent;
        }
        std::int64_t first = 0;
        for (Packet& p : index_) {
            p.first = first;
            first += p.frames;
        }
        if (total <= 0)
            fail(QStringLiteral("no sound in the sound track"));
        frames_ = total;
    }

    // Some decoders give fewer frames at the start than their packets hold:
    // Opus drops its encoder's delay, Vorbis and WMA give nothing for their
    // first packet. Decoding the first packets shows by how much, and the
    // index moves by that.
    void calibrate()
    {
        constexpr std::size_t kPackets = 8;
        if (!goToPacket(0))
            return;
        std::int64_t decoded = 0;
        std::size_t fed = 0;
        for (;;) {
            const int error = avcodec_receive_frame(codec_, frame_);
            if (error == 0) {
                decoded += frame_->nb_samples;
                av_frame_unref(frame_);
                continue;
            }
            if (error != AVERROR(EAGAIN) && error != AVERROR_INVALIDDATA)
                break;
            if (fed == kPackets || fed == index_.size())
                break;
            if (!held_ && !readOwnPacket())
                break;
            held_ = false;
            const int sent = avcodec_send_packet(codec_, packet_);
            if (sent == AVERROR_INVALIDDATA)
                decoded += index_[fed].frames; // played as silence of its length
            av_packet_unref(packet_);
            ++fed;
        }
        const std::int64_t counted = (fed < index_.size() ? index_[fed].first : frames_);
        startLoss_ = std::clamp<std::int64_t>(counted - decoded, 0, counted);
        if (fed < index_.size() && decoded > counted)
            startLoss_ = 0;
        if (startLoss_ == 0)
            return;
        for (Packet& p : index_)
            p.first = std::max<std::int64_t>(p.first - startLoss_, 0);
        frames_ -= startLoss_;
    }

    // The next packet of the sound track into packet_; false at the end.
    bool readOwnPacket()
    {
        av_packet_unref(packet_);
        for (;;) {
            if (av_read_frame(format_, packet_) < 0)
                return false;
            if (packet_->stream_index == stream_)
                return true;
            av_packet_unref(packet_);
        }
    }

    // Puts the demuxer at packet `k` of the index (or before it, then reads
    // up to it) and the decoder at a fresh start.
    bool goToPacket(std::size_t k)
    {
        av_packet_unref(packet_); // one a seek before held and no one decoded
        held_ = false;
        swr_free(&convert_);
        if (openCodec() < 0) {
            ended_ = true;
            return false;
        }
        const AVStream* st = format_->streams[stream_];
        std::int64_t target = index_[k].pts != AV_NOPTS_VALUE ? index_[k].pts : 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const bool toStart = attempt == 2 || k == 0;
            const std::int64_t ts = toStart ? std::min<std::int64_t>(index_[0].pts != AV_NOPTS_VALUE ? index_[0].pts : 0,
                                                                       st->start_time != AV_NOPTS_VALUE ? st->start_time : 0)
                                            : target;
            if (av_seek_frame(format_, stream_, ts, AVSEEK_FLAG_BACKWARD) < 0
                && avformat_seek_file(format_, stream_, INT64_MIN, ts, ts, 0) < 0)
                continue;
            // Read up to the packet wanted, by its place in the index.
            for (;;) {
                const int error = av_read_frame(format_, packet_);
                if (error < 0)
                    break;
                if (packet_->stream_index != stream_) {
                    av_packet_unref(packet_);
                    continue;
                }
                const std::ptrdiff_t found = indexOf(packet_);
                if (found < 0 || std::size_t(found) < k) {
                    av_packet_unref(packet_);
                    continue;
                }
                if (std::size_t(found) > k) {
                    // Landed past it: try a time a little earlier.
                    av_packet_unref(packet_);
                    const std::int64_t span = index_[std::size_t(found)].pts - target;
                    target -= std::max<std::int64_t>(span, 1) * 2;
                    break;
                }
                decodedAt_ = index_[k].first;
                seekPacket_ = k;
                firstAfterSeek_ = true;
                held_ = true; // packet_ holds the first packet to decode
                return true;
            }
        }
        ended_ = true;
        return false;
    }

    // The packet's place in the index, by its time stamp, else its byte
    // offset; -1 when it is not there.
    std::ptrdiff_t indexOf(const AVPacket* p) const
    {
        if (p->pts != AV_NOPTS_VALUE) {
            auto at = std::lower_bound(index_.begin(), index_.end(), p->pts,
                                       [](const Packet& e, std::int64_t pts) { return e.pts < pts; });
            if (at != index_.end() && at->pts == p->pts)
                return at - index_.begin();
        }
        if (p->pos >= 0) {
            auto at = std::lower_bound(index_.begin(), index_.end(), p->pos,
                                       [](const Packet& e, std::int64_t pos) { return e.pos < pos; });
            if (at != index_.end() && at->pos == p->pos)
                return at - index_.begin();
        }
        return -1;
    }

    // Decodes the next frame into pending_, dropping what lies before next_.
    // Returns the frames made pending, 0 at the end, -1 on a damaged stream.
    int decodeMore()
    {
        for (;;) {
            int error = avcodec_receive_frame(codec_, frame_);
            if (error == 0) {
                const int got = take(frame_);
                av_frame_unref(frame_);
                if (got != 0)
                    return got;
                continue;
            }
            if (error == AVERROR_EOF)
                return 0;
            if (error == AVERROR_INVALIDDATA)
                continue; // a damaged frame is skipped, as a player would
            if (error != AVERROR(EAGAIN))
                return -1;
            if (ended_)
                return 0;
            if (!held_ && !readOwnPacket()) {
                ended_ = true;
                avcodec_send_packet(codec_, nullptr); // drain
                continue;
            }
            held_ = false;
            const std::ptrdiff_t k = indexOf(packet_);
            error = avcodec_send_packet(codec_, packet_);
            av_packet_unref(packet_);
            // A packet the decoder refuses (damaged, or AMR's comfort-noise
            // frames, which FFmpeg does not decode) plays as silence of its
            // length, so that the time goes on as recorded.
            if (error == AVERROR_INVALIDDATA && k >= 0) {
                if (const int got = silence(index_[std::size_t(k)]); got > 0)
                    return got;
                continue;
            }
            if (error < 0 && error != AVERROR(EAGAIN) && error != AVERROR_INVALIDDATA)
                return -1;
        }
    }

    // Converts a decoded frame to interleaved floats and keeps the part at or
    // after next_. Returns the frames kept (0 when all were dropped), -1 on
    // failure.
    int take(const AVFrame* f)
    {
        if (f->nb_samples <= 0)
            return 0;
        std::int64_t at = decodedAt_;
        if (firstAfterSeek_) {
            // A codec that holds its first packet back (Vorbis) gives the
            // next packet's samples first: its time stamp tells which.
            firstAfterSeek_ = false;
            AVPacket probe{};
            probe.pts = f->pts;
            probe.pos = -1;
            if (const std::ptrdiff_t k = f->pts != AV_NOPTS_VALUE ? indexOf(&probe) : -1; k > 0)
                at = index_[std::size_t(k)].first;
            else if (seekPacket_ > 0)
                at += startLoss_; // what a fresh decoder drops, as at the start
        }
        decodedAt_ = at + f->nb_samples;
        if (!convert_ && !setUpConversion(f))
            return -1;
        pending_.resize(size_t(f->nb_samples) * size_t(channels_));
        uint8_t* out = reinterpret_cast<uint8_t*>(pending_.data());
        const int made = swr_convert(convert_, &out, f->nb_samples,
                                     const_cast<const uint8_t**>(f->extended_data), f->nb_samples);
        if (made < 0)
            return -1;
        const std::int64_t skip = std::clamp<std::int64_t>(next_ - at, 0, made);
        const std::int64_t keep = std::min<std::int64_t>(made - skip, frames_ - next_);
        if (keep <= 0)
            return 0;
        pendingAt_ = size_t(skip);
        pendingFrames_ = size_t(skip + keep);
        return int(keep);
    }

    // Silence in place of packet p; returns the frames kept as in take().
    int silence(const Packet& p)
    {
        decodedAt_ = p.first + p.frames;
        const std::int64_t skip = std::clamp<std::int64_t>(next_ - p.first, 0, p.frames);
        const std::int64_t keep = std::min<std::int64_t>(p.frames - skip, frames_ - next_);
        if (keep <= 0)
            return 0;
        pending_.assign(size_t(p.frames) * size_t(channels_), 0.0f);
        pendingAt_ = size_t(skip);
        pendingFrames_ = size_t(skip + keep);
        return int(keep);
    }

    bool setUpConversion(const AVFrame* f)
    {
        AVChannelLayout out{};
        av_channel_layout_default(&out, channels_);
        AVChannelLayout in = f->ch_layout; // the call takes it as writable, and only reads it
        const int made = swr_alloc_set_opts2(&convert_, &out, AV_SAMPLE_FMT_FLT, rate_, &in,
                                             AVSampleFormat(f->format), f->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&out);
        return made >= 0 && swr_init(convert_) >= 0;
    }

    void release()
    {
        av_vorbis_parse_free(&vorbis_);
        swr_free(&convert_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
        avformat_close_input(&format_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        if (file_) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }

    QString name_;
    FILE* file_ = nullptr;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    const AVCodec* decoder_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    SwrContext* convert_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    std::vector<Packet> index_;
    AVVorbisParseContext* vorbis_ = nullptr;
    std::int64_t startLoss_ = 0; // frames the decoder drops at the start

    std::vector<float> pending_; // the last decoded frame, interleaved
    std::size_t pendingAt_ = 0;
    std::size_t pendingFrames_ = 0;
    std::int64_t next_ = 0;      // the frame read() gives next
    std::int64_t decodedAt_ = 0; // the frame the decoder's next output begins at
    bool firstAfterSeek_ = false;
    std::size_t seekPacket_ = 0; // the packet the last seek decodes from
    bool uncounted_ = false; // a packet's frames could not be told without decoding it
    bool held_ = false;  // packet_ was read by a seek and is still to be decoded
    bool ended_ = false; // the demuxer has no more packets
};
} // namespace

} // namespace platform::media

extern "C" platform::media::Decoder* platform_ffmpeg_open(const QString& file)
{
    // The programs log nothing; a damaged file's story is in the error raised.
    av_log_set_level(AV_LOG_QUIET);
    return new platform::media::FfmpegDecoder(file);
}
