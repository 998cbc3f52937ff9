/*
 * Decides what plays a file: the device type comes first, then the file's suffix, and whatever
 * neither claims is decoded as a stream. Missing files are refused before a channel or reader is
 * built. The sound font path is kept here for the whole process, shared by the check in
 * openDevice() and by the sequencer channels. The exported C function at the end hands out the one
 * backend object.
 */
#include "sdl_backend.h"
#include "decoder.h"
#include "sequencer_channel.h"
#include "stream_channel.h"
#include "wave_channel.h"

#include <QFileInfo>

namespace platform {

namespace {
QString& soundFontPath()
{
    static QString path = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    return path;
}
} // namespace

QString soundFont()
{
    return soundFontPath();
}

// The path is read when a sequencer channel is constructed, so a change reaches only those opened
// later.
void setSoundFont(const QString& path)
{
    soundFontPath() = path;
}

namespace media {

namespace {
// Expects lower case, since "MID" would not match; open() lowers the suffix first.
bool isMidiName(const QString& suffix)
{
    return suffix == QLatin1String("mid") || suffix == QLatin1String("midi")
        || suffix == QLatin1String("rmi");
}

// The decoder a stream plays from, read from its start for a summary.
class DecoderReader : public SampleReader {
public:
    explicit DecoderReader(std::unique_ptr<Decoder> decoder) : decoder_(std::move(decoder)) {}
    int rate() const override { return decoder_->rate(); }
    int channels() const override { return decoder_->channels(); }
    std::int64_t frames() const override { return decoder_->frames(); }
    long read(float* out, long frames) override { return decoder_->read(out, frames); }

private:
    std::unique_ptr<Decoder> decoder_;
};

class SdlBackend : public MediaBackend {
public:
    void openDevice(const MediaPlayer&, DeviceType type) override
    {
        // The output itself opens with the first file, so that no program
        // waits for it before its first window.
        if (type == DeviceType::Sequencer && !QFileInfo(soundFont()).isFile())
            throw MediaError(QStringLiteral("The MIDI sound font \"%1\" is missing").arg(soundFont()));
    }

    std::unique_ptr<MediaChannel> open(const MediaPlayer&, DeviceType type, const QString& file,
                                       MediaChannel::Ended ended) override
    {
        const QFileInfo info(file);
        if (!info.isFile())
            throw MediaError(QStringLiteral("Cannot open \"%1\": the file does not exist").arg(file));
        const QString suffix = info.suffix().toLower();
        // The type outranks the suffix here: a .mid file opened as wave audio still gets a
        // WaveChannel, while a sequencer device takes a file of any suffix.
        if (type == DeviceType::WaveAudio)
            return std::make_unique<WaveChannel>(file, std::move(ended));
        if (type == DeviceType::Sequencer || isMidiName(suffix))
            return std::make_unique<SequencerChannel>(file, std::move(ended));
        return std::make_unique<StreamChannel>(openDecoder(file), std::move(ended));
    }

    std::unique_ptr<SampleReader> openReader(const QString& file) override
    {
        if (!QFileInfo(file).isFile())
            throw MediaError(QStringLiteral("Cannot open \"%1\": the file does not exist").arg(file));
        // The suffix plays no part here, so even a MIDI name goes to openDecoder().
        return std::make_unique<DecoderReader>(openDecoder(file));
    }
};
} // namespace

MediaBackend& sdlBackend()
{
    static auto* backend = new SdlBackend;
    return *backend;
}

} // namespace media
} // namespace platform

// C linkage keeps the symbol's name plain. It must stay equal to SoundSystemEntryName, and the
// signature to SoundSystemEntry, or the lookup by name fails.
extern "C" platform::MediaBackend* platform_sound_system()
{
    return &platform::media::sdlBackend();
}
