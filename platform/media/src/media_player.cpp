/*
 * Runs one player over a channel that the backend opens for its file, and keeps the notice that
 * says how a run ended. With an empty file name the device is open without a channel, and length
 * and position are then 0. The channel reports an end from the audio thread; the report is queued
 * to the player's own thread, where ended() accepts it only while its open and play generations
 * are current and a notice is pending.
 */
#include "platform/media_player.h"
#include "platform/media_backend.h"

#include <QMetaObject>
#include <algorithm>

namespace platform {

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer()
{
    // The channel goes first: after it, no completion report can be posted.
    channel_.reset();
    if (deviceOpen_)
        mediaBackend().closeDevice(*this);
}

void MediaPlayer::requireOpen() const
{
    if (!deviceOpen_)
        throw MediaError(QStringLiteral("No MCI device open"));
}

void MediaPlayer::openDevice()
{
    close();
    mediaBackend().openDevice(*this, deviceType_);
    deviceOpen_ = true;
    emit changed();
}

void MediaPlayer::open()
{
    close();
    if (fileName_.isEmpty()) {
        openDevice();
        return;
    }
    // Captured by value: a report posted by this channel before close() raises the counter still
    // carries the old number, so ended() drops it.
    const std::uint64_t generation = openGeneration_;
    auto report = [this, generation](std::uint64_t run, Notify how) {
        // Comes from the audio thread: the player's state is only touched on its own.
        QMetaObject::invokeMethod(
            this, [this, generation, run, how] { ended(generation, run, how); },
            Qt::QueuedConnection);
    };
    channel_ = mediaBackend().open(*this, deviceType_, fileName_, report);
    deviceOpen_ = true;
    // Tempo and end outlive a close, so a new channel has to be given them again.
    if (tempo_ != 100)
        channel_->setTempo(tempo_);
    // Clamped only now that the length is known: an end of 90000 on a recording of 60000 ms
    // becomes 60000, while end_ keeps 90000 for the next file.
    if (end_)
        channel_->setEnd(std::clamp(*end_, 0, channel_->length()));
    emit changed();
}

void MediaPlayer::setEnd(std::optional<std::int32_t> ms)
{
    end_ = ms;
    if (channel_)
        channel_->setEnd(ms ? std::clamp(*ms, 0, channel_->length()) : -1);
}

void MediaPlayer::setTempo(int percent)
{
    tempo_ = percent;
    if (channel_)
        channel_->setTempo(percent);
}

void MediaPlayer::close()
{
    if (!deviceOpen_)
        return;
    // Asked before the channel is reset, since only the channel knows whether the run is still
    // going.
    if (noticePending_ && channel_ && (channel_->playing() || channel_->paused()))
        notify_ = Notify::Aborted;
    noticePending_ = false;
    channel_.reset();
    ++openGeneration_;
    deviceOpen_ = false;
    mediaBackend().closeDevice(*this);
    emit changed();
}

void MediaPlayer::play()
{
    requireOpen();
    if (!channel_)
        return;
    // The run goes on under its old generation: the earlier notice is superseded, and the one
    // report still to come answers this request instead.
    if (channel_->playing() || channel_->paused()) {
        if (noticePending_)
            notify_ = Notify::Superseded;
        if (channel_->paused())
            channel_->resume();
        noticePending_ = true;
        emit changed();
        return;
    }
    // A run that ended but whose report is still on its way has succeeded.
    if (noticePending_)
        notify_ = Notify::Success;
    if (channel_->atEnd())
        channel_->seek(0);
    try {
        // The generation rises before the start, so a late report of the previous run no longer
        // matches, even when this start throws.
        channel_->start(++playGeneration_);
    } catch (const MediaError&) {
        noticePending_ = false;
        notify_ = Notify::Failure;
        throw;
    }
    noticePending_ = true;
    emit changed();
}

void MediaPlayer::stop()
{
    requireOpen();
    if (!channel_)
        return;
    // With the pending flag cleared, ended() ignores a report of this run that arrives after the
    // stop.
    if (noticePending_ && (channel_->playing() || channel_->paused())) {
        notify_ = Notify::Aborted;
        noticePending_ = false;
    }
    channel_->halt();
    emit changed();
}

void MediaPlayer::pause()
{
    requireOpen();
    if (!channel_)
        return;
    if (channel_->playing())
        channel_->pause();
    else if (channel_->paused())
        channel_->resume();
    emit changed();
}

void MediaPlayer::rewind()
{
    requireOpen();
    if (channel_)
        channel_->seek(0);
    emit changed();
}

std::int32_t MediaPlayer::length() const
{
    requireOpen();
    return channel_ ? channel_->length() : 0;
}

std::int32_t MediaPlayer::position() const
{
    requireOpen();
    return channel_ ? channel_->position() : 0;
}

void MediaPlayer::setPosition(std::int32_t ms)
{
    requireOpen();
    if (channel_)
        channel_->seek(std::clamp(ms, 0, channel_->length()));
    emit changed();
}

PlayerMode MediaPlayer::mode() const
{
    if (!deviceOpen_)
        return PlayerMode::NotOpen;
    if (channel_ && channel_->playing())
        return PlayerMode::Playing;
    if (channel_ && channel_->paused())
        return PlayerMode::Paused;
    return PlayerMode::Stopped;
}

void MediaPlayer::ended(std::uint64_t openGeneration, std::uint64_t run, Notify how)
{
    // After a second play() the generation is 2, so a queued report of run 1 is dropped here.
    if (openGeneration != openGeneration_ || run != playGeneration_ || !noticePending_)
        return;
    notify_ = how;
    noticePending_ = false;
    emit completed(how);
    // The channel is tested again after the signal, as a slot may have closed the player.
    if (how == Notify::Failure && channel_ && channel_->lostOutput())
        emit outputLost();
}

} // namespace platform
