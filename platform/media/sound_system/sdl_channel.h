#pragma once
// What every channel of the SDL2_mixer backend keeps: whether it plays, and
// the run whose end it reports.
#include "platform/media_backend.h"

#include <atomic>

namespace platform::media {

class SdlChannel : public MediaChannel {
public:
    bool playing() const override { return state_ == State::Playing; }
    bool paused() const override { return state_ == State::Paused; }
    bool lostOutput() const override { return lost_; }

protected:
    enum class State { Stopped, Playing, Paused };

    explicit SdlChannel(Ended ended) : ended_(std::move(ended)) {}
    // Reports the end of the current run; from any thread.
    void report(Notify how) const
    {
        if (ended_)
            ended_(run_, how);
    }

    std::atomic<State> state_{State::Stopped};
    std::atomic<std::uint64_t> run_{0};
    // The last run broke off because the output was lost for good.
    std::atomic<bool> lost_{false};

private:
    Ended ended_;
};

} // namespace platform::media
