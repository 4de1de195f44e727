#pragma once
// In-process fake HID interfaces for tests: added and unplugged at will, with
// any path and ids, scripted read replies and write outcomes, and a record of
// what was written. Every request outcome the link can meet is reachable on
// purpose, without timing: tests wait for a read or a held write to be
// pending with WaitForPendingRead() / WaitForHeldWrite() instead of sleeping.
//
//     auto fake = std::make_shared<hid::FakeHidBackend>();
//     hid::InstallBackend(fake);
//     auto keyboard = fake->Add(0x0483, 0x8601, 2);  // "fake#vid_0483&pid_8601&mi_02#dev1"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "hid/Hid.h"

namespace hid {

using FakeReport = std::array<std::uint8_t, kReportSize>;

// What a fake write does.
enum class FakeWrite : std::uint8_t {
    Complete,        // pends, then completes (after the write delay, if one is set)
    CompleteAtOnce,  // completes before the call could pend
    Fail,            // fails at once; nothing is written
    Hold,            // pends until ReleaseWrite(), the wake event, the time limit, Close or Unplug
    TimeOut,         // is still pending when the caller's time limit passes (returns at once)
};

class FakeInterface {
public:
    struct State;
    FakeInterface(std::string path, std::uint16_t vendorId, std::uint16_t productId);
    ~FakeInterface();
    FakeInterface(const FakeInterface&) = delete;
    FakeInterface& operator=(const FakeInterface&) = delete;

    const std::string& Path() const { return path_; }

    // Opening and attributes.
    void SetAttributes(std::uint16_t vendorId, std::uint16_t productId);
    void SetOpenFails(bool fails);
    void SetAttributesFail(bool fail);

    // Reads, served in the order queued. A report shorter than 65 bytes is
    // padded with zeros. `atOnce` delivers it as CompletedAtOnce.
    void PushReport(const std::uint8_t* bytes, std::size_t length, bool atOnce = false);
    void PushReport(std::initializer_list<std::uint8_t> bytes, bool atOnce = false);
    void PushReadFailure();
    // Blocks until everything queued was delivered and a Read waits again.
    void WaitForPendingRead();

    // Writes: the scripted outcomes first, in order, then the default.
    void ScriptWrites(std::initializer_list<FakeWrite> outcomes);
    void SetDefaultWrite(FakeWrite outcome);
    // A Complete write finishes this long after it started (0: at once), kept
    // to the microsecond.
    void SetWriteDelay(std::chrono::nanoseconds delay);
    // Blocks until a write is held.
    void WaitForHeldWrite();
    // Completes the held write, or the next one to be held.
    void ReleaseWrite();
    // Every report a write delivered, in order.
    std::vector<FakeReport> Written() const;
    std::size_t WrittenCount() const;
    // The time limit of every Write call, in order.
    std::vector<int> WriteTimeouts() const;

    // Takes the interface away: it leaves the listing, cannot be opened, and
    // every open handle fails what pends and whatever comes after.
    void Unplug();
    bool Unplugged() const;

    // Handles opened, and handles released (each at most once).
    int Opens() const;
    int Releases() const;

    // Used by the backend.
    std::shared_ptr<Device> Open();

private:
    std::string path_;
    std::shared_ptr<State> state_;
};

class FakeHidBackend : public Backend {
public:
    explicit FakeHidBackend(std::string prefix = "fake");

    // An interface with the usual path for the ids (interfaceNumber < 0: no "&mi_NN").
    std::shared_ptr<FakeInterface> Add(std::uint16_t vendorId, std::uint16_t productId,
                                       int interfaceNumber = -1);
    // An interface whose path has `ids` between the '#'s, whatever its
    // attributes say ("VID_0483&PID_8601&MI_02").
    std::shared_ptr<FakeInterface> AddWithIds(const std::string& ids, std::uint16_t vendorId,
                                              std::uint16_t productId);
    // The listing fails (and lists nothing) while set.
    void SetEnumerationFails(bool fails);
    int Enumerations() const;

    std::string Prefix() const override { return prefix_; }
    bool Enumerate(std::vector<std::string>& paths) override;
    std::shared_ptr<Device> Open(const std::string& path) override;

private:
    std::string prefix_;
    mutable std::mutex lock_;
    std::vector<std::shared_ptr<FakeInterface>> interfaces_;
    bool enumerationFails_ = false;
    int enumerations_ = 0;
    int nextNode_ = 1;
};

}  // namespace hid
