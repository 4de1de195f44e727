#pragma once
// The report trace: one line per report in either direction,
//     <seconds since start, 6 decimals> <OUT|IN> <128 lower-case hex digits>
// OUT is host to device. Each line is flushed as soon as it is written.
//
// With pacing a report is stamped with the time it finishes on the wire,
// which can lie a little ahead of the moment it is produced; lines wait
// until their time has come so that the file stays in time order.

#include <chrono>
#include <cstdio>
#include <deque>
#include <string>

#include "Frame.h"

namespace kbdsim {

using Clock = std::chrono::steady_clock;

class TraceLog {
public:
    // An empty path traces nothing.
    TraceLog(const std::string& path, Clock::time_point start);
    ~TraceLog();
    TraceLog(const TraceLog&) = delete;
    TraceLog& operator=(const TraceLog&) = delete;

    // False when a path was given but the file could not be created.
    bool IsOpen() const { return file_ != nullptr; }
    void Add(Clock::time_point at, bool out, const Frame& frame);
    // Writes every line stamped at or before `now`.
    void FlushUntil(Clock::time_point now);
    void FlushAll() { FlushUntil(Clock::time_point::max()); }

    static std::string FormatLine(double seconds, bool out, const Frame& frame);

private:
    struct Entry {
        Clock::time_point at;
        bool out;
        Frame frame;
    };
    std::FILE* file_;
    Clock::time_point start_;
    std::deque<Entry> pending_;
};

}  // namespace kbdsim
