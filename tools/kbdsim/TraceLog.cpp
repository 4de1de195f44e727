/*
 * Buffers trace entries in a deque sorted by time stamp and writes each as a text line once
 * FlushUntil reaches its time. The destructor writes whatever remains before closing the file.
 * With no path, or a file that could not be opened, every method returns without doing anything.
 */
#include "TraceLog.h"

#include <algorithm>

namespace kbdsim {

TraceLog::TraceLog(const std::string& path, Clock::time_point start)
    : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "w")), start_(start) {}

TraceLog::~TraceLog() {
    if (file_ != nullptr) {
        FlushAll();
        std::fclose(file_);
    }
}

void TraceLog::Add(Clock::time_point at, bool out, const Frame& frame) {
    if (file_ == nullptr) {
        return;
    }
    // upper_bound places the new entry after every entry with an equal stamp, so entries with
    // equal times keep the order they were added in. For example, a 2 added to pending stamps 1,
    // 2, 2, 3 goes before the 3.
    const auto later =
        std::upper_bound(pending_.begin(), pending_.end(), at,
                         [](Clock::time_point t, const Entry& e) { return t < e.at; });
    pending_.insert(later, Entry{at, out, frame});
}

void TraceLog::FlushUntil(Clock::time_point now) {
    if (file_ == nullptr) {
        return;
    }
    while (!pending_.empty() && pending_.front().at <= now) {
        const Entry& e = pending_.front();
        const double seconds = std::chrono::duration<double>(e.at - start_).count();
        const std::string line = FormatLine(seconds, e.out, e.frame);
        std::fputs(line.c_str(), file_);
        // Each line is flushed as it is written, so the file is complete up to the last flushed
        // entry even if the process is killed.
        std::fflush(file_);
        pending_.pop_front();
    }
}

std::string TraceLog::FormatLine(double seconds, bool out, const Frame& frame) {
    static const char kHex[] = "0123456789abcdef";
    char stamp[32];
    // Stamps are seconds since start_; 1.5 s prints as 1.500000.
    std::snprintf(stamp, sizeof stamp, "%.6f", seconds);
    std::string line = stamp;
    line += out ? " OUT " : " IN ";
    for (std::uint8_t b : frame) {
        // High nibble first, so a byte of 0x3a becomes "3a".
        line += kHex[b >> 4];
        line += kHex[b & 15];
    }
    line += '\n';
    return line;
}

}  // namespace kbdsim
