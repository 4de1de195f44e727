#pragma once
// The ticks of a timer that wakes nobody: one for each whole interval that
// has passed since it started, handed out when they are asked for. Ticks of
// an earlier run (before the interval changed or the timer stopped) are kept
// until taken.

#include <chrono>
#include <cstdint>

class TickCounter {
public:
    using Clock = std::chrono::steady_clock;

    // Keeps the ticks due so far and starts counting afresh at `now`, every
    // intervalMs milliseconds, or not at all when `running` is false or the
    // interval is 0.
    void Restart(Clock::time_point now, unsigned intervalMs, bool running);

    // The ticks due by `now` that were not taken yet.
    std::uint64_t Take(Clock::time_point now);

private:
    std::uint64_t Counted(Clock::time_point now) const;

    bool running_ = false;
    Clock::time_point start_{};
    Clock::duration interval_{};
    std::uint64_t taken_ = 0;  // ticks of this run handed out
    std::uint64_t kept_ = 0;   // ticks of earlier runs not taken yet
};
