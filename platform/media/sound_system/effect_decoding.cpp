/*
 * Turns a whole sound file into one block of bytes in the output's format. Blocks of floats go
 * from the decoder through a rate converter, when the rates differ, into an SDL stream that
 * changes channels and sample format, and from there into the result. The size bound is checked on
 * the header's length and again before each growth of the result.
 */
#include "effect_decoding.h"
#include "decoder.h"
#include "rate_converter.h"
#include "platform/media_player.h"

namespace platform::media {

namespace {
constexpr long kBlockFrames = 4096;

[[noreturn]] void tooLong(const QString& file)
{
    throw MediaError(QStringLiteral("\"%1\" is too long for a sound effect (over %2 MiB decoded)")
                         .arg(file)
                         .arg(kMaxEffectBytes / (1024 * 1024)));
}

struct Converter {
    SDL_AudioStream* stream;
    ~Converter() { SDL_FreeAudioStream(stream); }
};
} // namespace

std::vector<Uint8> decodeEffect(const QString& file, const OutputFormat& format)
{
    const auto decoder = openDecoder(file);
    const int bytesPerFrame = format.bytesPerFrame();
    // The header's length, before anything is decoded; the decoding below
    // stops at the same bound should the header understate it.
    const double expected = double(decoder->frames()) * format.frequency / decoder->rate() * bytesPerFrame;
    // Compared as a double, before the cast to size_t below: 441000 frames at 44100 Hz become
    // 480000 at 48000 Hz, or 1920000 bytes at 4 bytes a frame.
    if (expected > double(kMaxEffectBytes))
        tooLong(file);

    // The rate by a converter that loses no fraction of a frame, the
    // channels and sample format by SDL's.
    const Converter converter{SDL_NewAudioStream(AUDIO_F32SYS, Uint8(decoder->channels()), format.frequency,
                                                 format.format, Uint8(format.channels), format.frequency)};
    if (!converter.stream)
        throw MediaError(QString::fromUtf8(SDL_GetError()));
    std::vector<Uint8> samples;
    samples.reserve(size_t(expected) + size_t(bytesPerFrame));
    std::vector<float> block(size_t(kBlockFrames * decoder->channels()));
    std::vector<float> converted;
    std::unique_ptr<RateConverter> rate;
    // With equal rates this stays null and blocks go straight to the SDL stream.
    if (decoder->rate() != format.frequency) {
        rate = std::make_unique<RateConverter>(decoder->rate(), format.frequency, decoder->channels());
        converted.resize(block.size());
    }
    const auto put = [&](const float* frames, long count) {
        if (SDL_AudioStreamPut(converter.stream, frames, int(count * decoder->channels() * long(sizeof(float))))
            < 0)
            throw MediaError(QString::fromUtf8(SDL_GetError()));
    };
    // Runs until the rate converter gives 0 frames, so nothing ready is left waiting between
    // blocks.
    const auto convert = [&] {
        while (const long count = rate->take(converted.data(), kBlockFrames))
            put(converted.data(), count);
    };
    const auto take = [&] {
        const int available = SDL_AudioStreamAvailable(converter.stream);
        if (available <= 0)
            return;
        if (samples.size() + size_t(available) > kMaxEffectBytes)
            tooLong(file);
        const size_t at = samples.size();
        samples.resize(at + size_t(available));
        // The result was grown by what SDL announced; it is cut back to what arrived, with an
        // error counting as zero bytes.
        const int got = SDL_AudioStreamGet(converter.stream, samples.data() + at, available);
        samples.resize(at + size_t(std::max(got, 0)));
    };
    for (;;) {
        // A stream damaged part-way ends the effect where it broke.
        const long frames = decoder->read(block.data(), kBlockFrames);
        if (frames <= 0)
            break;
        if (rate) {
            rate->put(block.data(), frames);
            convert();
        } else {
            put(block.data(), frames);
        }
        take();
    }
    // The order matters at the end: the rate converter's tail must be in the SDL stream before the
    // flush, and the flush must come before the last take.
    if (rate) {
        rate->finish();
        convert();
    }
    SDL_AudioStreamFlush(converter.stream);
    take();
    // Drops a partial last frame: 4098 bytes at 4 a frame become 4096.
    samples.resize(samples.size() - samples.size() % size_t(bytesPerFrame));
    // Also reached when the very first read fails.
    if (samples.empty())
        throw MediaError(QStringLiteral("\"%1\" holds no sound").arg(file));
    return samples;
}

} // namespace platform::media
