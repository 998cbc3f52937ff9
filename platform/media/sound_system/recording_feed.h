#pragma once
// A recording on its way to the output: decoded, stretched in time while the
// tempo is not 100 %, and brought to the output's rate, with nothing dropped
// on the way; and the place in the recording that the frames given out so
// far have reached, counted in the recording's own frames.
#include "decoder.h"
#include "rate_converter.h"
#include "time_stretcher.h"

#include <memory>
#include <vector>

namespace platform::media {

class RecordingFeed {
public:
    RecordingFeed(Decoder& decoder, int outRate); // throws MediaError

    // Up to `count` interleaved float frames at the output's rate (in the
    // recording's channels); 0 once everything came out.
    long read(float* out, long count);
    // Whether the recording broke off damaged (rather than ran to its end).
    bool failed() const { return decoderFailed_; }
    // Goes on from ms at `percent` of the recording's speed; forgets what was
    // on its way.
    void moveTo(std::int32_t ms, int percent);
    // The place reached after `delivered` output frames since the last
    // moveTo, in milliseconds of the recording.
    std::int64_t reachedMs(std::int64_t delivered) const;
    // The decoder gives nothing from `frame` on (-1: the recording's end). An
    // end moved on while the pipe drains towards the old one lets the decoder
    // go on, where nothing after it has taken the end yet.
    void setEnd(std::int64_t frame);
    // The last read stopped at an end set before the recording's own.
    bool stoppedAtSetEnd() const;

private:
    // Frames at the recording's rate, stretched as the tempo asks.
    long readRecording(float* out, long count);
    long readDecoder(float* out, long count);

    Decoder& decoder_;
    const int outRate_;
    int tempo_ = 100;
    std::int64_t baseMs_ = 0;
    // Only while the tempo is not 100 %: as recorded, the samples go straight on.
    std::unique_ptr<TimeStretcher> stretcher_;
    // Only where the recording's rate is not the output's.
    std::unique_ptr<RateConverter> rateConverter_;
    std::vector<float> decoded_, stretched_;
    std::int64_t readFrame_ = 0; // the decoder's next frame
    std::int64_t endFrame_ = -1;
    bool decoderDone_ = false, decoderFailed_ = false, stretcherDone_ = false, converterDone_ = false;
};

} // namespace platform::media
