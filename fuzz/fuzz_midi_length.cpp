// The MIDI length reader on any bytes: a length that is never negative, or
// none; never a crash, a hang or undefined behaviour.
#include "fuzz_support.h"
#include "midi_length.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto length = platform::media::midiLengthMs(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (length)
        FUZZ_CHECK(*length >= 0);
    return 0;
}
