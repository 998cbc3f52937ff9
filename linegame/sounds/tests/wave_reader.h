#pragma once
// A small, strict WAV reader for checking the generated effects.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct WaveData {
    int format = 0; // 1 = PCM
    int channels = 0;
    int rate = 0;
    int bitsPerSample = 0;
    int byteRate = 0;
    int blockAlign = 0;
    std::vector<std::int16_t> samples; // 16-bit files only
};

// Throws std::runtime_error describing the first thing wrong with the file.
WaveData readWave(const std::vector<std::uint8_t>& bytes);
