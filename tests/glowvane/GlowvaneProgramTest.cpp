// The glowvane program itself: a second start while the lock is held ends at
// once, with 0, before it opens any window.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "RunFolder.h"
#include "SingleInstance.h"

extern char** environ;

namespace {

// Waits up to `limit` for the child; its exit status, or nothing when it is
// still running (it is then killed).
std::optional<int> WaitForExit(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return std::nullopt;
}

TEST(GlowvaneProgram, ASecondStartEndsAtOnceWithZero) {
    const RunFolder runtime("glowvane_program");
    const std::optional<std::string> oldRuntime =
        std::getenv("KV_SINGLE_INSTANCE_DIR")
            ? std::optional<std::string>(std::getenv("KV_SINGLE_INSTANCE_DIR"))
            : std::nullopt;
    setenv("KV_SINGLE_INSTANCE_DIR", runtime.String().c_str(), 1);
    {
        const SingleInstance running("Q7_ORV_Music_Spectrum V1.0");
        ASSERT_FALSE(running.AlreadyRunning());
        pid_t pid = 0;
        char* argv[] = {const_cast<char*>(GLOWVANE_PROGRAM), nullptr};
        ASSERT_EQ(::posix_spawn(&pid, GLOWVANE_PROGRAM, nullptr, nullptr, argv, environ), 0);
        // Were it to go on, it would open its window and run until closed.
        EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(20)), std::optional<int>(0));
    }
    if (oldRuntime) {
        setenv("KV_SINGLE_INSTANCE_DIR", oldRuntime->c_str(), 1);
    } else {
        unsetenv("KV_SINGLE_INSTANCE_DIR");
    }
}

}  // namespace
