#include "vcl/TickCounter.h"

void TickCounter::Restart(Clock::time_point now, unsigned intervalMs, bool running) {
    kept_ += Counted(now) - taken_;
    running_ = running && intervalMs > 0;
    start_ = now;
    interval_ = std::chrono::milliseconds(intervalMs);
    taken_ = 0;
}

std::uint64_t TickCounter::Take(Clock::time_point now) {
    const std::uint64_t counted = Counted(now);
    const std::uint64_t due = kept_ + (counted - taken_);
    kept_ = 0;
    taken_ = counted;
    return due;
}

// Counted from the start of the run, not from the last take, so that the
// ticks keep their pace however often they are asked for.
std::uint64_t TickCounter::Counted(Clock::time_point now) const {
    if (!running_ || now <= start_) {
        return taken_;
    }
    const auto counted = static_cast<std::uint64_t>((now - start_) / interval_);
    return counted > taken_ ? counted : taken_;
}
