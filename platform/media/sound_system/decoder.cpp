/*
 * Picks the reader for a recording by the file's suffix first, then by whether libsndfile knows
 * the contents, with FFmpeg as the last resort. The suffix is final: an MPEG name whose opening
 * throws is not tried on another reader.
 */
#include "decoder.h"
#include "ffmpeg_plugin.h"
#include "platform/media_player.h"

#include <QFileInfo>

namespace platform::media {

namespace {
constexpr int kMinChannels = 1;
constexpr int kMaxChannels = 8;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// Compares in lower case only; openDecoder() lowers the suffix first, so "Song.MP3" matches.
bool isMpegName(const QString& suffix)
{
    return suffix == QLatin1String("mp3") || suffix == QLatin1String("mp2")
        || suffix == QLatin1String("mpga");
}
} // namespace

void requireOutputFormat(const QString& file, int rate, int channels)
{
    // Bounds are inclusive: 8 channels at 384000 Hz pass, 9 channels or 999 Hz throw.
    if (channels < kMinChannels || channels > kMaxChannels)
        throw MediaError(QStringLiteral("\"%1\" has %2 channels; at most %3 can be played")
                             .arg(file)
                             .arg(channels)
                             .arg(kMaxChannels));
    if (rate < kMinRate || rate > kMaxRate)
        throw MediaError(QStringLiteral("\"%1\" has a sample rate of %2 Hz, outside %3 to %4 Hz")
                             .arg(file)
                             .arg(rate)
                             .arg(kMinRate)
                             .arg(kMaxRate));
}

std::unique_ptr<Decoder> openDecoder(const QString& file)
{
    if (isMpegName(QFileInfo(file).suffix().toLower()))
        return openMpeg(file);
    // Passing the flag makes an unknown format return null instead of throwing; the null alone is
    // tested. Any other error leaves here as an exception and never reaches FFmpeg.
    bool unknown = false;
    if (auto decoder = openSoundFile(file, &unknown))
        return decoder;
    auto decoder = openThroughFfmpeg(file);
    // Rate and channels are known only once the stream is open; if this throws, the unique_ptr
    // frees the decoder.
    requireOutputFormat(file, decoder->rate(), decoder->channels());
    return decoder;
}

} // namespace platform::media
