#pragma once
// Converts a recording's rate to the output's, keeping the fraction of a
// frame from one block to the next: 1024 frames at 48 kHz become 940.8 at
// 44.1 kHz, and the 0.8 is carried, so no sample is dropped and an hour of
// the recording lasts an hour of the output to the frame. (SDL's own stream
// converter rounds each block down and loses the rest.)
#include <vector>

struct soxr;

namespace platform::media {

class RateConverter {
public:
    RateConverter(int inRate, int outRate, int channels); // throws MediaError
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    // Interleaved frames at the input rate.
    void put(const float* frames, long count);
    // Up to `count` frames at the output rate into out; how many came.
    long take(float* out, long count);
    // The input has ended: what is still inside comes out with take().
    void finish();
    // Forgets all input, as after a seek.
    void clear();

private:
    soxr* state_ = nullptr;
    int channels_ = 1;
    std::vector<float> pending_; // put but not yet taken in
    long pendingFrom_ = 0;       // frames of pending_ already taken in
    bool finished_ = false;
};

} // namespace platform::media
