#include "audio_output.h"
#include "audio_driver.h"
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
// One audio buffer of 512 frames (about 11 ms at 48 kHz): an effect
// reaches the output within that of being asked for. Longer ones cost less
// through a sound server (1024 frames: a playing recording 1.7 % of a core,
// program and server together, instead of 2.5 %), but a recording started
// from a time is then heard 21 ms after it was asked for instead of 16.
constexpr int kBufferFrames = 512;
// Where the driver cannot tell the rate its device or server runs at.
constexpr int kFallbackFrequency = 44100;
// How long the exit waits for an opening or closing still under way.
constexpr int kExitPatienceMs = 2000;

// The rate the default device (or the sound server) runs at, so that a
// recording at that rate is not resampled twice, once here and once there.
int deviceFrequency()
{
    if (!startAudioSubsystem())
        return kFallbackFrequency;
    SDL_AudioSpec spec{};
    if (SDL_GetDefaultAudioInfo(nullptr, &spec, 0) == 0 && spec.freq > 0)
        return spec.freq;
    // A driver that cannot name its default still lists its devices, the
    // default first.
    if (SDL_GetNumAudioDevices(0) > 0 && SDL_GetAudioDeviceSpec(0, 0, &spec) == 0 && spec.freq > 0)
        return spec.freq;
    return kFallbackFrequency;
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

// Runs `task` on the user-interface thread, when its loop next turns.
template <typename Task> void onInterfaceThread(Task task)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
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

AudioOutput::Opening AudioOutput::openDevice(const std::string& lostDriver) const
{
    const bool realOnly = !lostDriver.empty();
    // A lost output is looked for where it was (a restarted server), not
    // on every driver there is, each of which would try its devices and
    // complain on the terminal four times a second.
    if (realOnly)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, lostDriver.c_str());
    // SDL would otherwise catch SIGINT and SIGTERM and turn them into quit
    // events that nobody reads: the program could then not be ended by a
    // logout, a shutdown or Ctrl+C.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Opened again, the output keeps its first format: the effects loaded
    // are in it.
    const bool again = format_.frequency != 0;
    const int changes = again ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE;
    Opening opening;
    const auto openMixer = [&] {
        const std::vector<bool> before = openDevices();
        // The mixer would start the audio subsystem itself, with SDL's choice of driver.
        startAudioSubsystem();
        if (Mix_OpenAudioDevice(again ? format_.frequency : deviceFrequency(), again ? format_.format : AUDIO_S16SYS,
                                again ? format_.channels : 2, kBufferFrames, nullptr, changes)
            < 0)
            return false;
        // The mixer starts its device; paused until its sound is handed to
        // it, no buffer of silence is mixed ahead of the sound.
        opening.device = newlyOpened(before);
        if (opening.device)
            SDL_PauseAudioDevice(opening.device, 1);
        return true;
    };
    // A sound server restarted while the output slept leaves the driver's
    // connection dead: the second try connects afresh.
    for (int attempt = 0; attempt < 2 && !opening.opened; ++attempt) {
        opening.opened = openMixer();
        if (!opening.opened)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (realOnly)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (opening.opened || realOnly)
        return opening;
    // No usable sound device: the silent driver keeps time all the same.
    // Only for this opening: the next looks for a device again.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    opening.opened = openMixer();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opening.opened) {
        opening.error = QString::fromUtf8(Mix_GetError());
        return opening;
    }
    opening.silent = true;
    return opening;
}

void AudioOutput::adopt(const Opening& opening)
{
    silent_ = opening.silent;
    device_ = opening.device;
    if (format_.frequency == 0) {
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
    lossWatch_.opened(device_);
    open_ = true;
    asleep_ = false;
    lost_ = false;
    if (QCoreApplication::instance()) {
        if (!deviceCheck_) {
            deviceCheck_ = new QTimer(QCoreApplication::instance());
            deviceCheck_->setInterval(kRetryMs);
            QObject::connect(deviceCheck_, &QTimer::timeout, [] { instance().checkDevice(); });
        }
        deviceCheck_->start();
    }
    settle(); // nothing sounds yet
}

bool AudioOutput::ensureOpen()
{
    if (open_)
        return true;
    // An opening or closing under way on the worker comes first.
    worker_.drain(kExitPatienceMs);
    if (const std::optional<Opening> finished = takeFinishedOpening(); finished && finished->opened) {
        adopt(*finished);
        answerWaiting(true);
        return true;
    }
    const Opening opening = openDevice(lost_ ? lostDriver_ : std::string());
    if (!opening.opened) {
        if (lost_) {
            retryLater();
            return false;
        }
        throw MediaError(QStringLiteral("Cannot open the audio device: %1").arg(opening.error));
    }
    adopt(opening);
    answerWaiting(true);
    return true;
}

const OutputFormat& AudioOutput::ensureFormat()
{
    if (format_.frequency == 0)
        ensureOpen();
    return format_;
}

void AudioOutput::waitForOutput(MixerClient* client)
{
    if (std::find(waitingClients_.begin(), waitingClients_.end(), client) == waitingClients_.end())
        waitingClients_.push_back(client);
    requestOpen();
}

void AudioOutput::stopWaiting(MixerClient* client)
{
    waitingClients_.erase(std::remove(waitingClients_.begin(), waitingClients_.end(), client),
                          waitingClients_.end());
}

void AudioOutput::requestOpen()
{
    // Open, or lost and not yet closed: the waiting are answered when it is.
    if (open_ || opening_)
        return;
    if (waitingClients_.empty()) {
        lost_ = false; // nothing to go on: the next sound takes what is there
        return;
    }
    if (!QCoreApplication::instance()) {
        // No loop to come back on: open here and now.
        try {
            if (!ensureOpen())
                answerWaiting(false);
        } catch (const MediaError&) {
            answerWaiting(false);
        }
        return;
    }
    opening_ = true;
    worker_.post([this, lostDriver = lost_ ? lostDriver_ : std::string()] {
        const Opening opening = openDevice(lostDriver);
        {
            std::lock_guard lock(finishedLock_);
            finished_ = opening;
        }
        onInterfaceThread([] { instance().openingDone(); });
    });
}

std::optional<AudioOutput::Opening> AudioOutput::takeFinishedOpening()
{
    std::lock_guard lock(finishedLock_);
    std::optional<Opening> finished = std::exchange(finished_, std::nullopt);
    if (finished)
        opening_ = false;
    return finished;
}

void AudioOutput::openingDone()
{
    const std::optional<Opening> finished = takeFinishedOpening();
    if (!finished)
        return; // taken by ensureOpen()
    if (finished->opened) {
        adopt(*finished);
        answerWaiting(true);
        return;
    }
    retryLater();
}

void AudioOutput::retryLater()
{
    const bool late = QDateTime::currentMSecsSinceEpoch() - lostAt_ >= kReturnMs;
    if (lost_ && !late && !waitingClients_.empty() && QCoreApplication::instance()) {
        QTimer::singleShot(kRetryMs, QCoreApplication::instance(), [] { instance().requestOpen(); });
        return;
    }
    lost_ = false;
    answerWaiting(false);
}

void AudioOutput::answerWaiting(bool back)
{
    // Each goes on (or stops) by itself, and may wait again.
    const std::vector<MixerClient*> clients = std::exchange(waitingClients_, {});
    for (MixerClient* client : clients)
        back ? client->outputBack() : client->outputGone();
}

void AudioOutput::close(bool quitAudio)
{
    open_ = false;
    asleep_ = true;
    device_ = 0;
    if (deviceCheck_)
        deviceCheck_->stop();
    const bool quit = quitAudio || silent_;
    worker_.post([quit] {
        Mix_CloseAudio();
        // Otherwise the audio subsystem stays up: its connection to a sound
        // server sleeps until the next opening, which then takes a few
        // milliseconds instead of connecting again.
        if (quit)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
    });
}

void AudioOutput::checkDevice()
{
    // A lost device's thread would go on waking for every buffer, feeding
    // nothing.
    if (!open_ || !device_ || !lossWatch_.lost())
        return;
    lost_ = true;
    lostAt_ = QDateTime::currentMSecsSinceEpoch();
    const char* driver = SDL_GetCurrentAudioDriver();
    lostDriver_ = driver ? driver : "";
    for (MixerClient* client : allClients())
        client->outputLost();
    // The driver connects afresh at the next opening: a restarted server is
    // a new server.
    close(true);
    requestOpen();
}

void AudioOutput::armSleep()
{
    // Without an event loop to end the spell, the output stays open (paused).
    onInterfaceThread([] {
        auto& output = instance();
        if (!output.sleepTimer_) {
            output.sleepTimer_ = new QTimer(QCoreApplication::instance());
            output.sleepTimer_->setSingleShot(true);
            output.sleepTimer_->setInterval(kQuietMs);
            QObject::connect(output.sleepTimer_, &QTimer::timeout, [] { instance().sleepIfQuiet(); });
        }
        output.sleepTimer_->start();
    });
}

void AudioOutput::sleepIfQuiet()
{
    // Paused means that nothing sounds, and only this thread starts a sound.
    if (!open_ || !device_ || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_PAUSED)
        return;
    for (MixerClient* client : allClients())
        client->outputClosing();
    close(false);
}

void AudioOutput::wake()
{
    if (open_ && device_ && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED)
        SDL_PauseAudioDevice(device_, 0);
}

bool AudioOutput::awake() const
{
    return open_ && (!device_ || SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PLAYING);
}

void AudioOutput::settleExcept(int ending)
{
    const SDL_AudioDeviceID device = device_;
    if (!open_ || !device)
        return;
    // Under the device's lock, as every play and resume is, so that nothing
    // starts between the look and the pause. The lock is recursive: the
    // mixer's own callbacks already hold it.
    SDL_LockAudioDevice(device);
    bool sounding = Mix_PlayingMusic() && !Mix_PausedMusic();
    const int channels = Mix_AllocateChannels(-1);
    for (int i = 0; i < channels && !sounding; ++i)
        sounding = i != ending && Mix_Playing(i) && !Mix_Paused(i);
    if (!sounding)
        SDL_PauseAudioDevice(device, 1);
    SDL_UnlockAudioDevice(device);
    if (!sounding)
        armSleep();
}

void AudioOutput::shutDown()
{
    // An opening still under way is taken into use, to be closed here.
    const bool settled = worker_.drain(kExitPatienceMs);
    if (const std::optional<Opening> finished = takeFinishedOpening(); finished && finished->opened)
        adopt(*finished);
    asleep_ = false;
    lost_ = false;
    waitingClients_.clear();
    if (!open_ || !settled)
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
