#include "wave_channel.h"

#include <QFile>
#include <SDL_mixer.h>

namespace platform::media {

WaveChannel::WaveChannel(const QString& file, Ended ended) : MixerChannel(std::move(ended))
{
    const OutputFormat& format = AudioOutput::instance().format();
    samples_ = decodedEffect(file, format);
    // The mixer only reads a chunk's samples.
    chunk_ = Mix_QuickLoad_RAW(const_cast<Uint8*>(samples_->data()), Uint32(samples_->size()));
    if (!chunk_)
        throw MediaError(QString::fromUtf8(Mix_GetError()));
    bytesPerFrame_ = format.bytesPerFrame();
    frequency_ = format.frequency;
}

WaveChannel::~WaveChannel()
{
    leaveMixer();
    freeView();
    Mix_FreeChunk(chunk_);
}

void WaveChannel::freeView()
{
    if (view_)
        Mix_FreeChunk(view_); // frees the view only: the samples are chunk_'s
    view_ = nullptr;
}

MixerChannel::Sound WaveChannel::prepare()
{
    std::uint32_t from = positionBytes_;
    from -= from % std::uint32_t(bytesPerFrame_);
    if (from >= chunk_->alen)
        from = 0;
    freeView();
    view_ = Mix_QuickLoad_RAW(chunk_->abuf + from, chunk_->alen - from);
    if (!view_)
        throw MediaError(QString::fromUtf8(Mix_GetError()));
    positionBytes_ = from;
    return {view_, 0, kEffectVolume};
}

void WaveChannel::mixed(Uint8*, int bytes)
{
    positionBytes_ += std::uint32_t(bytes);
}

void WaveChannel::ranOut()
{
    state_ = State::Stopped;
    positionBytes_ = chunk_->alen;
    report(Notify::Success);
}

void WaveChannel::moveTo(std::int32_t ms)
{
    positionBytes_ = std::uint32_t(std::int64_t(ms) * frequency_ / 1000 * bytesPerFrame_);
}

std::int32_t WaveChannel::length() const
{
    return std::int32_t(std::int64_t(chunk_->alen / bytesPerFrame_) * 1000 / frequency_);
}

std::int32_t WaveChannel::position() const
{
    const std::uint32_t bytes = std::min<std::uint32_t>(positionBytes_, chunk_->alen);
    return std::int32_t(std::int64_t(bytes / bytesPerFrame_) * 1000 / frequency_);
}

bool WaveChannel::atEnd() const
{
    return positionBytes_ >= chunk_->alen;
}

} // namespace platform::media
