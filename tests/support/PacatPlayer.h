#pragma once
// Plays a tone, or silence, into the default sound device through pacat, in
// real time: 10 ms of sound is handed over every 10 ms through a pipe of one
// page, and pacat keeps a set lead of it ahead of the device. The tone can be
// changed while it plays; the time of each change is the moment pacat took
// its first sound.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class PacatPlayer {
public:
    using Clock = std::chrono::steady_clock;

    // The latency asked of pacat. The server keeps about half of it queued
    // ahead of the device, and the device plays from that queue while this
    // player or pacat is held up (a loaded machine, a sanitizer); a hold-up
    // longer than the queue leaves a gap in the sound.
    enum class Lead {
        // 20 ms: a change is heard promptly after ChangedAt, for tests that
        // time when a change is heard; hold-ups of a few tens of
        // milliseconds leave gaps.
        Prompt,
        // 500 ms: the sound plays on through hold-ups of a quarter second,
        // for tests that compare one moment's sound with another's and time
        // no change. A change is heard up to the lead after ChangedAt.
        Steady,
    };

    // Starts pacat (48 kHz, 16-bit stereo) playing silence, and waits until
    // the sound flows: a device that was idle takes its time with the first
    // sound. Failed() tells whether pacat could not be started or did not
    // take the sound.
    explicit PacatPlayer(Lead lead);
    // Stops pacat at once; what it still holds is not played out.
    ~PacatPlayer();
    PacatPlayer(const PacatPlayer&) = delete;
    PacatPlayer& operator=(const PacatPlayer&) = delete;

    // A sine of `hz` at `amplitude` (0 to 1 of full scale); amplitude 0 is
    // silence. Returns the number of the change.
    int Play(double hz, double amplitude);
    // When pacat took the first sound of a change (waits for it).
    Clock::time_point ChangedAt(int change);
    bool Failed() const { return failed_; }

private:
    void Run();

    std::chrono::milliseconds lead_;
    pid_t pid_ = -1;
    int pipe_ = -1;
    std::mutex lock_;
    double hz_ = 0;
    double amplitude_ = 0;
    int generation_ = 0;  // counts the Play calls
    int handedOver_ = 0;  // the generation whose sound was last handed over
    long chunks_ = 0;     // chunks pacat took
    std::vector<Clock::time_point> changedAt_{Clock::time_point{}};  // by generation
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};
    std::thread thread_;
};
