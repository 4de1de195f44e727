#include "PacatPlayer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

extern char** environ;

namespace {
constexpr int kRate = 48000;
constexpr int kChunkFrames = kRate / 100;  // 10 ms
constexpr std::chrono::milliseconds kChunkTime{10};
}  // namespace

PacatPlayer::PacatPlayer(Lead lead)
    : lead_(lead == Lead::Prompt ? std::chrono::milliseconds(20) : std::chrono::milliseconds(500)) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        failed_ = true;
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);

    std::string latency = "--latency-msec=" + std::to_string(lead_.count());
    char* argv[] = {const_cast<char*>("pacat"),
                    const_cast<char*>("--playback"),
                    const_cast<char*>("--raw"),
                    const_cast<char*>("--format=s16le"),
                    const_cast<char*>("--rate=48000"),
                    const_cast<char*>("--channels=2"),
                    latency.data(),
                    nullptr};
    const int spawned = ::posix_spawnp(&pid_, "pacat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[0]);
    if (spawned != 0) {
        ::close(fds[1]);
        pid_ = -1;
        failed_ = true;
        return;
    }
    pipe_ = fds[1];
    // A pipe holds 340 ms of this sound by default, which would come on top
    // of the lead whenever pacat fell behind. One page, about 21 ms, keeps
    // the hand-over close to what pacat holds.
    ::fcntl(pipe_, F_SETPIPE_SZ, 4096);
    ::signal(SIGPIPE, SIG_IGN);  // a pacat that died fails the write instead
    thread_ = std::thread([this] { Run(); });
    // The server fills the stream's queue, which holds at most the lead,
    // before the device plays from it: the lead, and then a fifth of a second
    // more at the pace it plays.
    const long flowing = lead_ / kChunkTime + 20;
    const auto limit = Clock::now() + std::chrono::seconds(5);
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (chunks_ >= flowing) {
                return;
            }
        }
        if (failed_ || Clock::now() > limit) {
            failed_ = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

PacatPlayer::~PacatPlayer() {
    stop_ = true;
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);  // the pipe unblocks: the writer ends
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    if (pipe_ >= 0) {
        ::close(pipe_);
    }
    if (pid_ > 0) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
}

int PacatPlayer::Play(double hz, double amplitude) {
    std::lock_guard<std::mutex> hold(lock_);
    hz_ = hz;
    amplitude_ = amplitude;
    changedAt_.push_back(Clock::time_point{});
    return ++generation_;
}

PacatPlayer::Clock::time_point PacatPlayer::ChangedAt(int change) {
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(lock_);
            if (handedOver_ >= change || failed_) {
                return changedAt_.at(static_cast<std::size_t>(change));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PacatPlayer::Run() {
    std::vector<std::int16_t> chunk(2 * kChunkFrames);
    double phase = 0;
    auto due = Clock::now();
    while (!stop_) {
        double hz;
        double amplitude;
        int generation;
        {
            std::lock_guard<std::mutex> hold(lock_);
            hz = hz_;
            amplitude = amplitude_;
            generation = generation_;
        }
        for (int i = 0; i < kChunkFrames; ++i) {
            const auto s = static_cast<std::int16_t>(32767 * amplitude * std::sin(phase));
            chunk[2 * i] = chunk[2 * i + 1] = s;
            phase = std::fmod(phase + 2 * std::numbers::pi * hz / kRate, 2 * std::numbers::pi);
        }
        std::this_thread::sleep_until(due);
        const auto* bytes = reinterpret_cast<const char*>(chunk.data());
        std::size_t left = chunk.size() * sizeof chunk[0];
        while (left > 0) {
            const ssize_t n = ::write(pipe_, bytes, left);
            if (n <= 0) {
                failed_ = true;
                return;
            }
            bytes += n;
            left -= static_cast<std::size_t>(n);
        }
        const auto takenAt = Clock::now();
        {
            std::lock_guard<std::mutex> hold(lock_);
            ++chunks_;
            if (handedOver_ != generation) {
                handedOver_ = generation;
                changedAt_.at(static_cast<std::size_t>(generation)) = takenAt;
            }
        }
        // Behind after a hold-up: catch up on what pacat holds ahead, and no
        // more; beyond that the device has played a gap, and sound handed
        // over to make up for it would only pile up ahead of it.
        due = std::max(due + kChunkTime, takenAt - lead_);
    }
}
