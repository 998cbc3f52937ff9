#pragma once
#include <QByteArray>
#include <cstdint>
#include <optional>

namespace platform::media {

// Playing time of a standard MIDI file (also inside an RMID wrapper) from its
// tempo map and last event, in milliseconds. The
// synthesizer's release tail after the last note is not counted. Nothing when
// the file has no complete header or no track: it is no MIDI file, or damaged.
std::optional<std::int32_t> midiLengthMs(const QByteArray& file);

} // namespace platform::media
