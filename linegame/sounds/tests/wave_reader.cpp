/*
 * Reads a WAV file from memory, refusing files whose sizes or chunk order do not fit together.
 * readWave checks the outer RIFF header and then steps from chunk to chunk, taking the format from
 * one and the samples from another and passing over kinds it does not know. The small helpers do
 * no bounds checks, so the size tests must come before each use of them.
 */
#include "wave_reader.h"

#include <cstring>

namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

bool tagAt(const std::vector<std::uint8_t>& b, std::size_t at, const char* tag)
{
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

} // namespace

WaveData readWave(const std::vector<std::uint8_t>& b)
{
    if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE"))
        throw std::runtime_error("not a RIFF WAVE file");
    // The RIFF size does not count the tag and the size field itself, hence the 8; a file with
    // bytes cut off or added fails here.
    if (le32(b, 4) != b.size() - 8)
        throw std::runtime_error("RIFF size " + std::to_string(le32(b, 4)) + " does not match the file");
    WaveData wave;
    bool haveFormat = false;
    bool haveData = false;
    std::size_t at = 12;
    while (at < b.size()) {
        if (b.size() - at < 8)
            throw std::runtime_error("truncated chunk header");
        const std::uint32_t size = le32(b, at + 4);
        const std::size_t body = at + 8;
        // Testing against what remains, rather than adding size to the position, avoids any
        // overflow.
        if (size > b.size() - body)
            throw std::runtime_error("chunk runs past the end of the file");
        if (tagAt(b, at, "fmt ")) {
            if (size < 16)
                throw std::runtime_error("short fmt chunk");
            wave.format = le16(b, body);
            wave.channels = le16(b, body + 2);
            wave.rate = static_cast<int>(le32(b, body + 4));
            wave.byteRate = static_cast<int>(le32(b, body + 8));
            wave.blockAlign = le16(b, body + 12);
            wave.bitsPerSample = le16(b, body + 14);
            haveFormat = true;
        } else if (tagAt(b, at, "data")) {
            // The sample width comes from the fmt chunk, so the data cannot be interpreted before
            // it.
            if (!haveFormat)
                throw std::runtime_error("data chunk before fmt chunk");
            if (wave.bitsPerSample != 16)
                throw std::runtime_error("not 16-bit");
            if (size % 2 != 0)
                throw std::runtime_error("odd data size");
            // The cast to a signed type restores negative samples: the bytes 0x01 0x80 read as
            // 0x8001, which becomes -32767.
            for (std::size_t i = 0; i < size; i += 2)
                wave.samples.push_back(static_cast<std::int16_t>(le16(b, body + i)));
            haveData = true;
        }
        // Chunks are padded to an even length, and the pad byte is not part of size: a 3-byte body
        // at 20 puts the next chunk at 24.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData)
        throw std::runtime_error("missing fmt or data chunk");
    return wave;
}
