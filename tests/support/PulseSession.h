#pragma once
// The private sound server of scripts/pulse-session.sh for a test suite: the
// one the tests run inside (scripts/test.sh starts one per stage), or else
// one started for the suite and stopped after it. Its default device is a
// null sink at 48 kHz whose monitor records what is played into it.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

class PulseSession {
public:
    // Uses the session the tests run in, or starts one; a suite that starts
    // its own keeps none of the caller's PULSE_* variables.
    void Start() {
        const char* session = std::getenv("KV_PULSE_SESSION");
        const char* sink = std::getenv("KV_PULSE_SINK");
        if (session != nullptr && *session != '\0' && sink != nullptr && *sink != '\0') {
            return;
        }
        std::string output;
        const int status = Script("start", output);
        if (status == 3) {
            skipReason_ = "pulseaudio is not installed";
            return;
        }
        if (status != 0) {
            error_ = "pulse-session.sh start failed (" + std::to_string(status) + ")";
            return;
        }
        ForgetUserSettings();
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            const auto eq = line.find('=');
            if (eq != std::string::npos) {
                setenv(line.substr(0, eq).c_str(), line.c_str() + eq + 1, 1);
                if (line.compare(0, eq, "KV_PULSE_SESSION") == 0) {
                    own_ = line.substr(eq + 1);
                }
            }
        }
    }
    // Stops the server this suite started, if any.
    void Stop() {
        if (!own_.empty()) {
            std::string output;
            Script("stop " + own_, output);
            own_.clear();
        }
    }

    const std::string& SkipReason() const { return skipReason_; }
    const std::string& Error() const { return error_; }

    // Runs the session script with `args`; returns its exit status and what
    // it printed.
    static int Script(const std::string& args, std::string& output) {
        const std::string command = std::string(KV_PULSE_SESSION_SCRIPT) + " " + args;
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr) {
            return -1;
        }
        char buffer[512];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            output.append(buffer, n);
        }
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // The user's PULSE_* settings name their own servers and devices
    // (PULSE_SINK, a sink the private server does not have): the suite's
    // clients read none of them, only those its session sets.
    static void ForgetUserSettings() {
        std::vector<std::string> names;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            const std::string_view text(*variable);
            if (text.rfind("PULSE_", 0) == 0) {
                names.emplace_back(text.substr(0, text.find('=')));
            }
        }
        for (const std::string& name : names) {
            unsetenv(name.c_str());
        }
    }

    std::string own_;
    std::string skipReason_;
    std::string error_;
};
