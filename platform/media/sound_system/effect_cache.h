#pragma once
// Effects decoded once: a game plays the same few short files again and
// again (a start, a crash), and decoding one costs milliseconds that would
// stand between the key and the sound.
#include "audio_output.h"

#include <QString>
#include <memory>
#include <vector>

namespace platform::media {

using EffectSamples = std::shared_ptr<const std::vector<Uint8>>;

// What decodeEffect() gives, taken from the cache while the file is the same
// one (device, inode, size and modification time) decoded for the same
// format. The cache keeps the most recently used effects up to
// kEffectCacheBytes; samples in use stay alive with their users.
EffectSamples decodedEffect(const QString& file, const OutputFormat& format); // throws MediaError

constexpr std::size_t kEffectCacheBytes = 4 * 1024 * 1024;

} // namespace platform::media
