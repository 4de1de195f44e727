#pragma once
// Talks to a simulated interface through hid::Device as the link does:
// 65-byte reports with report id 0, reads that wait.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Frame.h"
#include "hid/Hid.h"
#include "win/Sync.h"

namespace kbdsim::test {

inline std::vector<std::string> ListInterfaces() {
    std::vector<std::string> paths;
    EXPECT_TRUE(hid::EnumerateInterfaces(paths));
    return paths;
}

// The first listed path that contains `part`; empty when none does.
inline std::string FindPath(const std::string& part) {
    for (const std::string& p : ListInterfaces()) {
        if (p.find(part) != std::string::npos) {
            return p;
        }
    }
    return {};
}

inline hid::IoStatus WriteFrame(hid::Device& d, const Frame& f) {
    std::uint8_t report[65] = {0};
    std::copy(f.begin(), f.end(), report + 1);
    AutoResetEvent wake;
    return d.Write(report, wake, -1);
}

inline hid::IoStatus ReadFrame(hid::Device& d, Frame& f) {
    std::uint8_t report[65];
    AutoResetEvent wake;
    const hid::IoStatus status = d.Read(report, wake);
    if (status == hid::IoStatus::Completed) {
        EXPECT_EQ(report[0], 0);
        std::copy(report + 1, report + 65, f.begin());
    }
    return status;
}

inline Frame NextFrame(hid::Device& d) {
    Frame f{};
    EXPECT_EQ(ReadFrame(d, f), hid::IoStatus::Completed);
    return f;
}

constexpr const char* kConfigIds = "vid_0483&pid_8601&mi_02";
constexpr const char* kBootLoaderIds = "vid_0483&pid_8602";

}  // namespace kbdsim::test
