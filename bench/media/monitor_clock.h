#pragma once
// When the test sound server's null sink took a sound: its monitor is
// recorded (parecord) on a thread of its own, each block stamped with the
// performance counter as it arrives. The sink takes frames at a steady rate,
// so a frame's moment is a line, frame / rate after where the line starts;
// every block arrives after its last frame was taken, so the earliest
// arrival less its frames' duration is where the line starts. The recording
// asks for blocks of 20 ms: the server then runs its cycle at most every
// 1024 frames (at 48 kHz), which none of the playing stream's own cycles
// exceeds, so it does not change what is measured; longer blocks are handed
// out late (half-second ones some 140 ms after their last frame), and the
// line with them. Only under with_sound_server.sh.
#include <SDL.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class MonitorClock {
public:
    static constexpr int kLoud = 3000;

    static bool available() { return std::getenv("SOUND_SERVER_SINK") && std::getenv("SOUND_SERVER_RATE"); }

    MonitorClock() : rate_(std::atoi(std::getenv("SOUND_SERVER_RATE")))
    {
        const std::string rate = "--rate=" + std::to_string(rate_);
        const std::string device = std::string("--device=") + std::getenv("SOUND_SERVER_SINK") + ".monitor";
        int ends[2];
        if (pipe(ends) != 0)
            std::abort();
        recorder_ = fork();
        if (recorder_ == 0) {
            dup2(ends[1], STDOUT_FILENO);
            close(ends[0]);
            close(ends[1]);
            execlp("parecord", "parecord", "--raw", "--format=s16le", "--channels=2", rate.c_str(),
                   "--latency-msec=20", device.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        fd_ = ends[0];
        reader_ = std::thread([this] { read(); });
    }
    ~MonitorClock()
    {
        kill(recorder_, SIGTERM);
        reader_.join();
        waitpid(recorder_, nullptr, 0);
        close(fd_);
    }
    MonitorClock(const MonitorClock&) = delete;
    MonitorClock& operator=(const MonitorClock&) = delete;

    // Blocks until the sink has taken sound after `since` (a performance
    // counter reading) and the line is known; the milliseconds from `since`
    // to the first loud frame, or a negative figure when none came within
    // `patienceMs`.
    double msToSoundAfter(Uint64 since, int patienceMs = 5000)
    {
        const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
        const Uint64 deadline = since + Uint64(patienceMs * perMs);
        for (;;) {
            {
                std::lock_guard lock(lock_);
                for (long long frame : loudStarts_) {
                    const double at = lineStart_ + double(frame) * 1000.0 / rate_ * perMs;
                    if (at >= double(since))
                        return (at - double(since)) / perMs;
                }
            }
            if (SDL_GetPerformanceCounter() > deadline)
                return -1;
            SDL_Delay(5);
        }
    }

    // Waits until the line has been seen from a few blocks.
    void settle()
    {
        while (blocks_ < 6)
            SDL_Delay(10);
    }

private:
    void read()
    {
        std::vector<short> block(16384 / 2 + 4);
        long long frames = 0;
        bool loud = false;
        long long quietRun = 0;
        const double perMs = double(SDL_GetPerformanceFrequency()) / 1000.0;
        std::vector<char> pending;
        for (;;) {
            char bytes[16384];
            const ssize_t n = ::read(fd_, bytes, sizeof bytes);
            const Uint64 now = SDL_GetPerformanceCounter();
            if (n <= 0)
                break;
            pending.insert(pending.end(), bytes, bytes + n);
            const size_t got = pending.size() / 4 * 2; // whole frames, as samples
            std::memcpy(block.data(), pending.data(), got * sizeof(short));
            pending.erase(pending.begin(), pending.begin() + long(got * sizeof(short)));
            std::lock_guard lock(lock_);
            for (size_t i = 0; i + 1 < got; i += 2) {
                const bool l = std::abs(int(block[i])) > kLoud || std::abs(int(block[i + 1])) > kLoud;
                if (l && !loud)
                    loudStarts_.push_back(frames);
                quietRun = l ? 0 : quietRun + 1;
                loud = l ? true : loud && quietRun < rate_ / 100; // 10 ms of silence ends a sound
                ++frames;
            }
            const double start = double(now) - double(frames) * 1000.0 / rate_ * perMs;
            if (blocks_ == 0 || start < lineStart_)
                lineStart_ = start;
            ++blocks_;
        }
    }

    const int rate_;
    pid_t recorder_ = -1;
    int fd_ = -1;
    std::thread reader_;
    std::atomic<int> blocks_{0};
    std::mutex lock_;
    double lineStart_ = 0; // performance counter at frame 0
    std::vector<long long> loudStarts_;
};
