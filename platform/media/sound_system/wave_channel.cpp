#include "wave_channel.h"

#include <QFile>
#include <SDL_mixer.h>

namespace platform::media {

namespace {
// A chunk over samples it does not own, as Mix_QuickLoad_RAW makes one, but
// also while the output is closed (Mix_QuickLoad_RAW then refuses): a file
// opened while a lost output is looked for plays once it is back.
Mix_Chunk* chunkOver(Uint8* samples, Uint32 bytes)
{
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk)
        throw MediaError(QStringLiteral("Out of memory"));
    *chunk = {0, samples, bytes, MIX_MAX_VOLUME}; // freed with Mix_FreeChunk, samples left alone
    return chunk;
}
} // namespace

WaveChannel::WaveChannel(const QString& file, Ended ended) : MixerChannel(std::move(ended))
{
    const OutputFormat& format = AudioOutput::instance().format();
    samples_ = decodedEffect(file, format);
    // The mixer only reads a chunk's samples.
    chunk_ = chunkOver(const_cast<Uint8*>(samples_->data()), Uint32(samples_->size()));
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
    view_ = chunkOver(chunk_->abuf + from, chunk_->alen - from);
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
