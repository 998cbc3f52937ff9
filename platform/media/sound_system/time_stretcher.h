#pragma once
// Plays a recording slower or faster at the same pitch: interleaved float
// frames in, the same frames stretched in time out. Chosen over the other
// stretcher Debian offers because on the demo lesson it kept the speaker's
// fundamental within 1 % at 50-80 %, left a sine without a step at block
// joins, and took a tenth of the processor time.
#include <cstdint>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace platform::media {

class TimeStretcher {
public:
    TimeStretcher(int rate, int channels);
    ~TimeStretcher();

    // percent of the recording's own speed (100: as recorded).
    void setTempo(int percent);
    void put(const float* frames, long count);
    // Up to `count` stretched frames into out; how many came.
    long take(float* out, long count);
    // The input has ended: what is still inside comes out with take().
    void finish();
    // Forgets all input, as after a seek.
    void clear();

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
};

} // namespace platform::media
