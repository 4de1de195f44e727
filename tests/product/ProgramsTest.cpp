// The two programs themselves, started as a user starts them, under a
// file-size limit (ulimit -f): a save past it must fail and be reported, not
// end the program with the signal that comes with it, so both ignore that
// signal from their start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "RunFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The signals the process ignores, from its status in /proc; 0 when it has
// ended.
unsigned long long IgnoredSignals(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigIgn:", 0) == 0) {
            return std::stoull(line.substr(7), nullptr, 16);
        }
    }
    return 0;
}

// Started with a file-size limit of 1 KiB, on Qt's offscreen platform, with
// a sound server that does not exist: run from a desktop, Glowvane would
// otherwise record the desktop's own sound and keep settings for its rate.
// The child only sets its limits and runs the program.
pid_t StartLimited(const char* program, const fs::path& runtime) {
    const std::vector<std::string> own = {"QT_QPA_PLATFORM=offscreen",
                                          "KV_SINGLE_INSTANCE_DIR=" + runtime.string(),
                                          "PULSE_SERVER=unix:" + (runtime / "no-server").string()};
    std::vector<std::string> variables = own;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string variable = *v;
        const std::string name = variable.substr(0, variable.find('=') + 1);
        if (std::none_of(own.begin(), own.end(),
                         [&](const std::string& o) { return o.rfind(name, 0) == 0; })) {
            variables.push_back(variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const rlimit noCore{0, 0};  // a program ended by the signal leaves no core
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::execve(program, argv, envp.data());
        ::_exit(127);
    }
    return pid;
}

TEST(Programs, BothKeepRunningUnderAFileSizeLimit) {
    const RunFolder folder("kv_programs");
    const fs::path& runtime = folder.Path();
    const unsigned long long fileSize = 1ULL << (SIGXFSZ - 1);
    for (const char* program : {KEYVANE_PROGRAM, GLOWVANE_PROGRAM}) {
        SCOPED_TRACE(program);
        const pid_t pid = StartLimited(program, runtime);
        ASSERT_GT(pid, 0);
        // The signal is ignored before the first window is made.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((IgnoredSignals(pid) & fileSize) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_NE(IgnoredSignals(pid) & fileSize, 0u);
        // Such a signal, sent as a write past the limit would send it, ends
        // nothing.
        ::kill(pid, SIGXFSZ);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "ended by signal " << WTERMSIG(status);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

}  // namespace
