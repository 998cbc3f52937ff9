/*
 * Holds the process's one SDL_mixer output and the record of which client owns a mixer channel or
 * the music stream. ensureOpen() has to run before the format, the channel table or the silence
 * chunk is used. When a sound stops, the mixer's callbacks look up the owner under clientsLock and
 * tell it; a client that has released its place is not found and hears nothing more.
 */
#include "audio_output.h"
#include "platform/media_player.h"

#include <QCoreApplication>
#include <SDL_mixer.h>
#include <mutex>
#include <vector>

namespace platform::media {

namespace {
// One audio buffer of 512 frames (about 12 ms at 44.1 kHz): an effect
// reaches the output within that of being asked for.
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 512;

std::mutex clientsLock;             // never held while calling into the mixer
std::vector<MixerClient*> channelClients;
MixerClient* musicClient = nullptr;

void shutDownAtExit()
{
    AudioOutput::instance().shutDown();
}
} // namespace

AudioOutput& AudioOutput::instance()
{
    static AudioOutput output;
    return output;
}

void AudioOutput::ensureOpen()
{
    if (open_)
        return;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) < 0) {
        // No usable sound device: the silent driver keeps time all the same.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // SDL reads the driver hint when its audio subsystem starts, hence the shutdown of the
        // subsystem before it.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) < 0)
            throw MediaError(QStringLiteral("Cannot open the audio device: %1")
                                 .arg(QString::fromUtf8(Mix_GetError())));
    }
    // Read back from the mixer, as the device may have settled on another rate or channel count
    // than the one asked for.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    format_ = {frequency, format, channels};

    {
        std::lock_guard lock(clientsLock);
        channelClients.assign(Mix_AllocateChannels(8), nullptr);
    }
    Mix_ChannelFinished(&AudioOutput::channelFinished);
    Mix_HookMusicFinished(&AudioOutput::musicFinished);

    // 4096 frames: at two channels of 16 bits that is 4 bytes a frame, 16384 bytes in all. Zeroed
    // memory is silence for signed samples.
    const Uint32 bytes = Uint32(format_.bytesPerFrame()) * 4096;
    auto* buffer = static_cast<Uint8*>(SDL_calloc(1, bytes));
    silence_ = Mix_QuickLoad_RAW(buffer, bytes);
    open_ = true;
    if (QCoreApplication::instance())
        qAddPostRoutine(shutDownAtExit);
}

void AudioOutput::shutDown()
{
    if (!open_)
        return;
    // Halting runs the finished callbacks, so clients learn of the stop before the output closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

int AudioOutput::takeChannel(MixerClient* client)
{
    std::unique_lock lock(clientsLock);
    for (size_t i = 0; i < channelClients.size(); ++i) {
        if (!channelClients[i]) {
            channelClients[i] = client;
            return int(i);
        }
    }
    const int next = int(channelClients.size());
    // Released for the mixer call: the finished callbacks take clientsLock with the mixer's lock
    // held, and taking the two in the opposite order here could deadlock. With 8 channels taken
    // the mixer grows to 16 and the client gets number 8.
    lock.unlock();
    const int count = Mix_AllocateChannels(next * 2);
    lock.lock();
    channelClients.resize(size_t(count), nullptr);
    channelClients[size_t(next)] = client;
    return next;
}

void AudioOutput::releaseChannel(int channel)
{
    std::lock_guard lock(clientsLock);
    if (channel >= 0 && size_t(channel) < channelClients.size())
        channelClients[size_t(channel)] = nullptr;
}

MixerClient* AudioOutput::takeMusic(MixerClient* client)
{
    std::lock_guard lock(clientsLock);
    MixerClient* previous = musicClient;
    musicClient = client;
    // A client taking the stream again gets null, so it is not told that it lost the stream to
    // itself.
    return previous == client ? nullptr : previous;
}

void AudioOutput::releaseMusic(MixerClient* client)
{
    std::lock_guard lock(clientsLock);
    // A client that has already lost the stream must not clear the entry of its successor.
    if (musicClient == client)
        musicClient = nullptr;
}

bool AudioOutput::ownsMusic(const MixerClient* client) const
{
    std::lock_guard lock(clientsLock);
    return musicClient == client;
}

void AudioOutput::channelFinished(int channel)
{
    std::lock_guard lock(clientsLock);
    // Called under the lock, so releaseChannel() waits for a call in progress and the client may
    // go once it returns. For the same reason mixerStopped() must not take or release a channel:
    // the mutex is not recursive.
    if (channel >= 0 && size_t(channel) < channelClients.size() && channelClients[size_t(channel)])
        channelClients[size_t(channel)]->mixerStopped();
}

void AudioOutput::musicFinished()
{
    std::lock_guard lock(clientsLock);
    if (musicClient)
        musicClient->mixerStopped();
}

} // namespace platform::media
