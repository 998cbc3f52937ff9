#pragma once
// A channel's place among the sounds waiting for the output to open (closed
// after a quiet spell, or lost): what the channels share, so that each joins
// and leaves the wait one way.
#include "audio_output.h"

#include <atomic>

namespace platform::media {

class OutputWait {
public:
    explicit OutputWait(MixerClient* client) : client_(client) {}
    OutputWait(const OutputWait&) = delete;
    OutputWait& operator=(const OutputWait&) = delete;

    // The output answers with outputBack() or outputGone(), which call end().
    // The client sets its own state first: an output with no event loop to
    // open on answers at once.
    void begin()
    {
        waiting_ = true;
        AudioOutput::instance().waitForOutput(client_);
    }
    // Takes the client off the wait; false when it was not waiting.
    bool end()
    {
        if (!waiting_)
            return false;
        waiting_ = false;
        AudioOutput::instance().stopWaiting(client_);
        return true;
    }
    bool waiting() const { return waiting_; }

private:
    MixerClient* const client_;
    std::atomic<bool> waiting_{false};
};

} // namespace platform::media
