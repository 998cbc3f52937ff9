#include "sequencer_channel.h"
#include "midi_length.h"

#include <QFile>
#include <QFileInfo>
#include <SDL_mixer.h>
#include <malloc.h>
extern "C" { // the header declares C functions without saying so
#include <libinstpatch/misc.h>
}

namespace platform::media {

namespace {
constexpr qint64 kMaxMidiBytes = 8 * 1024 * 1024;

// Every MIDI music gets a synthesizer of its own, and each synthesizer sets
// up the sound-font library it reads with and closes it again: when the last
// one goes, the library is closed for good and the next music sets it up
// anew, leaving a few kilobytes behind each time, so opening one MIDI file
// after another grew the program with every file. One use of the library of
// our own, never ended, keeps it set up; the sound font itself is freed with
// its music as before.
void holdSoundFontLibrary()
{
    static const bool held = (ipatch_init(), true);
    (void)held;
}
} // namespace

SequencerChannel::SequencerChannel(const QString& file, Ended ended) : SdlChannel(std::move(ended))
{
    const QString font = soundFont();
    if (!QFileInfo(font).isFile())
        throw MediaError(QStringLiteral("The MIDI sound font \"%1\" is missing").arg(font));
    AudioOutput::instance().ensureOpen();
    // Before the synthesizer opens, which looks for its fonts then: the
    // mixer forgets them whenever the output closes after a quiet spell.
    Mix_SetSoundFonts(QFile::encodeName(font).constData());
    if (!(Mix_Init(MIX_INIT_MID) & MIX_INIT_MID))
        throw MediaError(QStringLiteral("No MIDI synthesizer: %1").arg(QString::fromUtf8(Mix_GetError())));
    holdSoundFontLibrary();

    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw MediaError(QStringLiteral("Cannot open \"%1\": %2").arg(file, in.errorString()));
    // Read whole and parsed twice, so its size is bounded; a piece of music
    // is a few hundred kilobytes at most.
    const QByteArray data = in.read(kMaxMidiBytes + 1);
    if (data.size() > kMaxMidiBytes)
        throw MediaError(QStringLiteral("\"%1\" is too large for a MIDI file (over %2 MiB)")
                             .arg(file)
                             .arg(kMaxMidiBytes / (1024 * 1024)));
    const auto length = midiLengthMs(data);
    if (!length)
        throw MediaError(QStringLiteral("\"%1\" is not a MIDI file, or it is damaged").arg(file));
    music_ = Mix_LoadMUSType_RW(SDL_RWFromConstMem(data.constData(), int(data.size())), MUS_MID, 1);
    if (!music_)
        throw MediaError(QStringLiteral("Cannot open \"%1\" as MIDI: %2")
                             .arg(file, QString::fromUtf8(Mix_GetError())));
    length_ = *length;
}

SequencerChannel::~SequencerChannel()
{
    wait_.end();
    auto& output = AudioOutput::instance();
    if (output.ownsMusic(this)) {
        halting_ = true;
        if (output.isOpen())
            Mix_HaltMusic();
        output.releaseMusic(this);
    }
    if (output.isOpen() || output.asleep())
        Mix_FreeMusic(music_);
    // The sound font came in as many small blocks, which the allocator
    // would keep for the program (some 15 MB) after they are freed.
    malloc_trim(0);
}

void SequencerChannel::start(std::uint64_t run)
{
    auto& output = AudioOutput::instance();
    if (state_ != State::Stopped)
        return;
    run_ = run;
    // Closed after a quiet spell, or lost: the piece waits for it to open.
    if (!output.isOpen()) {
        // Closed, the stream holds nothing: the piece starts over.
        held_ = false;
        playedMs_ = 0;
        atEnd_ = false;
        state_ = State::Playing;
        wait_.begin();
        return;
    }
    atEnd_ = false;
    if (held_ && output.ownsMusic(this)) {
        Mix_ResumeMusic();
    } else {
        halting_ = true;
        if (MixerClient* previous = output.takeMusic(this))
            previous->musicTaken();
        playedMs_ = 0;
        Mix_VolumeMusic(kMusicVolume);
        const int played = Mix_PlayMusic(music_, 1);
        halting_ = false;
        if (played < 0) {
            output.releaseMusic(this);
            throw MediaError(QString::fromUtf8(Mix_GetError()));
        }
    }
    held_ = false;
    startedAt_ = SDL_GetTicks64();
    state_ = State::Playing;
    output.wake();
}

void SequencerChannel::outputBack()
{
    if (!wait_.end())
        return;
    state_ = State::Stopped;
    start(run_);
}

void SequencerChannel::outputGone()
{
    if (!wait_.end())
        return;
    // As if played out; see outputLost().
    state_ = State::Stopped;
    atEnd_ = true;
    report(Notify::Success);
}

void SequencerChannel::hold(State as)
{
    if (wait_.end()) {
        // Never reached the stream: it starts from its beginning.
        state_ = as;
        return;
    }
    if (state_ == State::Playing) {
        Mix_PauseMusic();
        AudioOutput::instance().settle();
        playedMs_ += std::int64_t(SDL_GetTicks64() - startedAt_);
        held_ = true;
    }
    state_ = as;
}

void SequencerChannel::halt()
{
    if (state_ == State::Paused)
        state_ = State::Stopped; // held already
    else
        hold(State::Stopped);
}

void SequencerChannel::pause()
{
    if (state_ == State::Playing)
        hold(State::Paused);
}

void SequencerChannel::resume()
{
    if (state_ != State::Paused)
        return;
    state_ = State::Stopped;
    start(run_);
}

void SequencerChannel::seek(std::int32_t)
{
    const State was = state_;
    auto& output = AudioOutput::instance();
    if (output.ownsMusic(this) && output.isOpen()) {
        halting_ = true;
        Mix_HaltMusic();
        halting_ = false;
    }
    held_ = false;
    playedMs_ = 0;
    atEnd_ = false;
    state_ = State::Stopped;
    if (was == State::Playing)
        start(run_);
    else if (was == State::Paused)
        state_ = State::Paused; // resumes from the start
}

std::int32_t SequencerChannel::position() const
{
    if (atEnd_)
        return length_;
    std::int64_t ms = playedMs_;
    if (state_ == State::Playing && !wait_.waiting())
        ms += std::int64_t(SDL_GetTicks64() - startedAt_);
    return std::int32_t(length_ > 0 ? std::min<std::int64_t>(ms, length_) : ms);
}

void SequencerChannel::mixerStopped()
{
    if (halting_ || state_ == State::Stopped)
        return;
    state_ = State::Stopped;
    held_ = false;
    atEnd_ = true;
    report(Notify::Success);
}

void SequencerChannel::outputClosing()
{
    if (!AudioOutput::instance().ownsMusic(this))
        return;
    halting_ = true;
    Mix_HaltMusic();
    halting_ = false;
    // The synthesizer cannot be moved to a place: a piece held paused or
    // stopped shows where it stood, and goes on from its beginning.
    held_ = false;
}

void SequencerChannel::outputLost()
{
    const bool sounding = state_ == State::Playing && AudioOutput::instance().ownsMusic(this);
    outputClosing();
    if (!sounding)
        return;
    // The synthesizer cannot go on from a place: the piece is over for this
    // run, as if played out, so that what plays it again (a match start)
    // does, from its beginning, on the output there is then.
    state_ = State::Stopped;
    atEnd_ = true;
    report(Notify::Success);
}

void SequencerChannel::musicTaken()
{
    // Another player's music cut this one off.
    const bool sounding = state_ != State::Stopped;
    state_ = State::Stopped;
    held_ = false;
    playedMs_ = 0;
    if (sounding)
        report(Notify::Aborted);
}

} // namespace platform::media
