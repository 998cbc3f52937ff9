#include "audio_output.h"
#include "platform/media_player.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <SDL_mixer.h>
#include <mutex>
#include <vector>

namespace platform::media {

namespace {
// One audio buffer of 512 frames (about 12 ms at 44.1 kHz): an effect
// reaches the output within that of being asked for.
constexpr int kBufferFrames = 512;
// Where the driver cannot tell the rate its device or server runs at.
constexpr int kFallbackFrequency = 44100;

// The rate the default device (or the sound server) runs at, so that a
// recording at that rate is not resampled twice, once here and once there.
int deviceFrequency()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
        return kFallbackFrequency;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(nullptr, &spec, 0) < 0 || spec.freq <= 0)
        return kFallbackFrequency;
    return spec.freq;
}

std::mutex clientsLock;             // never held while calling into the mixer
std::vector<MixerClient*> channelClients;
MixerClient* musicClient = nullptr;

// Every channel's owner and the music's, taken under the lock so that they
// can be called without it.
std::vector<MixerClient*> allClients()
{
    std::vector<MixerClient*> clients;
    std::lock_guard lock(clientsLock);
    for (MixerClient* client : channelClients)
        if (client)
            clients.push_back(client);
    if (musicClient)
        clients.push_back(musicClient);
    return clients;
}

void shutDownAtExit()
{
    AudioOutput::instance().shutDown();
}

// SDL_mixer does not tell which device it opened: it is the one open after
// Mix_OpenAudio that was not open before.
constexpr SDL_AudioDeviceID kMaxDeviceId = 16;
std::vector<bool> openDevices()
{
    std::vector<bool> open(kMaxDeviceId + 1, false);
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id)
        open[id] = SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED;
    return open;
}

SDL_AudioDeviceID newlyOpened(const std::vector<bool>& before)
{
    const std::vector<bool> after = openDevices();
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id)
        if (after[id] && !before[id])
            return id;
    return 0;
}
} // namespace

AudioOutput& AudioOutput::instance()
{
    static AudioOutput output;
    return output;
}

bool AudioOutput::openMixer(int allowedChanges)
{
    const std::vector<bool> before = openDevices();
    const bool again = format_.frequency != 0;
    if (Mix_OpenAudioDevice(again ? format_.frequency : deviceFrequency(), again ? format_.format : AUDIO_S16SYS,
                            again ? format_.channels : 2, kBufferFrames, nullptr, allowedChanges)
        < 0)
        return false;
    device_ = newlyOpened(before);
    return true;
}

bool AudioOutput::ensureOpen()
{
    if (open_)
        return true;
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into quit
    // events that nobody reads: the program could then not be ended by a
    // logout, a shutdown or Ctrl+C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Opened again, the output keeps its first format: the effects loaded
    // are in it.
    const bool again = format_.frequency != 0;
    const int changes = again ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    silent_ = false;
    if (!openMixer(changes)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        if (waiting_)
            return false;
        // No usable sound device: the silent driver keeps time all the same.
        // Only for this opening: the next looks for a device again.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        const bool opened = openMixer(changes);
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened)
            throw MediaError(QStringLiteral("Cannot open the audio device: %1")
                                 .arg(QString::fromUtf8(Mix_GetError())));
        silent_ = true;
    }
    if (!again) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        format_ = {frequency, format, channels};
        const Uint32 bytes = Uint32(format_.bytesPerFrame()) * 4096;
        auto* buffer = static_cast<Uint8*>(SDL_calloc(1, bytes));
        silence_ = Mix_QuickLoad_RAW(buffer, bytes);
        if (QCoreApplication::instance())
            qAddPostRoutine(shutDownAtExit);
    }

    // The mixer starts with eight channels at every opening; the clients keep theirs.
    size_t wanted = 8;
    {
        std::lock_guard lock(clientsLock);
        wanted = std::max(wanted, channelClients.size());
    }
    const int count = Mix_AllocateChannels(int(wanted));
    {
        std::lock_guard lock(clientsLock);
        channelClients.resize(size_t(count), nullptr);
    }
    Mix_ChannelFinished(&AudioOutput::channelFinished);
    Mix_HookMusicFinished(&AudioOutput::musicFinished);
    open_ = true;
    asleep_ = false;
    if (QCoreApplication::instance())
        timer(deviceCheck_, kRetryMs, &AudioOutput::checkDevice)->start();
    settle(); // nothing sounds yet
    return true;
}

QTimer* AudioOutput::timer(QPointer<QTimer>& slot, int interval, void (AudioOutput::*tick)())
{
    if (!slot) {
        slot = new QTimer(QCoreApplication::instance());
        slot->setInterval(interval);
        QObject::connect(slot, &QTimer::timeout, [this, tick] { (this->*tick)(); });
    }
    return slot;
}

void AudioOutput::closeMixer(bool quitAudio)
{
    Mix_CloseAudio();
    if (quitAudio || silent_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    asleep_ = true;
    device_ = 0;
    if (deviceCheck_)
        deviceCheck_->stop();
}

void AudioOutput::checkDevice()
{
    // A device that SDL found gone reports itself stopped; its thread would
    // go on waking for every buffer, feeding nothing.
    if (open_ && device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED)
        handleLoss();
}

void AudioOutput::handleLoss()
{
    const std::vector<MixerClient*> clients = allClients();
    waiting_ = true;
    lostAt_ = QDateTime::currentMSecsSinceEpoch();
    for (MixerClient* client : clients)
        client->outputLost();
    // The driver connects afresh at the next opening: a restarted server is
    // a new server.
    closeMixer(true);
    timer(retryTimer_, kRetryMs, &AudioOutput::retry)->start();
}

void AudioOutput::waitForOutput(MixerClient* client)
{
    if (std::find(waitingClients_.begin(), waitingClients_.end(), client) == waitingClients_.end())
        waitingClients_.push_back(client);
    if (!waiting_) {
        waiting_ = true;
        lostAt_ = QDateTime::currentMSecsSinceEpoch();
    }
    if (QCoreApplication::instance())
        timer(retryTimer_, kRetryMs, &AudioOutput::retry)->start();
}

void AudioOutput::stopWaiting(MixerClient* client)
{
    waitingClients_.erase(std::remove(waitingClients_.begin(), waitingClients_.end(), client),
                          waitingClients_.end());
}

void AudioOutput::retry()
{
    bool back = false;
    try {
        back = ensureOpen();
    } catch (const MediaError&) {
    }
    const bool late = QDateTime::currentMSecsSinceEpoch() - lostAt_ >= kReturnMs;
    if (!back && !late && !waitingClients_.empty())
        return;
    waiting_ = false;
    retryTimer_->stop();
    // Each goes on (or stops) by itself, and may wait again.
    const std::vector<MixerClient*> clients = std::exchange(waitingClients_, {});
    for (MixerClient* client : clients)
        back ? client->outputBack() : client->outputGone();
}

void AudioOutput::armSleep()
{
    // Without an event loop to end the spell, the output stays open (paused).
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [] {
            auto& output = instance();
            if (!output.sleepTimer_) {
                output.sleepTimer_ = new QTimer(QCoreApplication::instance());
                output.sleepTimer_->setSingleShot(true);
                output.sleepTimer_->setInterval(kQuietMs);
                QObject::connect(output.sleepTimer_, &QTimer::timeout, [] { instance().sleepIfQuiet(); });
            }
            output.sleepTimer_->start();
        },
        Qt::QueuedConnection);
}

void AudioOutput::sleepIfQuiet()
{
    // Paused means that nothing sounds, and only this thread starts a sound.
    if (!open_ || !device_ || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PAUSED)
        return;
    const std::vector<MixerClient*> clients = allClients();
    for (MixerClient* client : clients)
        client->outputClosing();
    // The audio subsystem stays up: its connection to a sound server sleeps
    // until the next opening, which then takes a few milliseconds instead of
    // connecting again.
    closeMixer(false);
}

void AudioOutput::wake()
{
    if (device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED)
        SDL_PauseAudioDevice(device_, 0);
}

bool AudioOutput::awake() const
{
    return open_ && (!device_ || SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING);
}

void AudioOutput::settleExcept(int ending)
{
    if (!open_ || !device_)
        return;
    // Under the device's lock, as every play and resume is, so that nothing
    // starts between the look and the pause. The lock is recursive: the
    // mixer's own callbacks already hold it.
    SDL_LockAudioDevice(device_);
    bool sounding = Mix_PlayingMusic() && !Mix_PausedMusic();
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels && !sounding; ++i)
        sounding = i != ending && Mix_Playing(i) && !Mix_Paused(i);
    if (!sounding)
        SDL_PauseAudioDevice(device_, 1);
    SDL_UnlockAudioDevice(device_);
    if (!sounding)
        armSleep();
}

void AudioOutput::shutDown()
{
    asleep_ = false;
    waiting_ = false;
    waitingClients_.clear();
    if (retryTimer_)
        retryTimer_->stop();
    if (!open_)
        return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
    device_ = 0;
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
    lock.unlock();
    // A closed mixer gets the channels when it opens.
    const int count = open_ ? Mix_AllocateChannels(next * 2) : next * 2;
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
    return previous == client ? nullptr : previous;
}

void AudioOutput::releaseMusic(MixerClient* client)
{
    std::lock_guard lock(clientsLock);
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
    {
        std::lock_guard lock(clientsLock);
        if (channel >= 0 && size_t(channel) < channelClients.size() && channelClients[size_t(channel)])
            channelClients[size_t(channel)]->mixerStopped();
    }
    // A halted channel still counts as playing until the mixer's halt returns.
    instance().settleExcept(channel);
}

void AudioOutput::musicFinished()
{
    {
        std::lock_guard lock(clientsLock);
        if (musicClient)
            musicClient->mixerStopped();
    }
    instance().settle();
}

} // namespace platform::media
