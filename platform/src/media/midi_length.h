#pragma once
#include <QByteArray>
#include <cstdint>

namespace platform::media {

// Playing time of a standard MIDI file (also inside an RMID wrapper) from its
// tempo map and last event, in milliseconds; 0 when it cannot be read. The
// synthesizer's release tail after the last note is not counted.
std::int32_t midiLengthMs(const QByteArray& file);

} // namespace platform::media
