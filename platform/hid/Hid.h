#pragma once
// HID interfaces: listing, opening, reading and writing 65-byte reports.
//
// Every interface has a path of the form
//     <prefix>#vid_XXXX&pid_XXXX&mi_NN#<node>
// (lower-case hex; "&mi_NN" only where the USB interface number is known).
// The prefix names the backend that serves the interface: the real hidraw
// nodes, the simulated keyboard, or the fake devices of the tests.
//
// Reports always travel as 65 bytes, report id first (0 for a device without
// numbered reports), whatever the backend does underneath.
//
// Reads and writes follow the overlapped model the link is written for: a
// request either completes at once, fails at once, or pends; a pending
// request is waited for, and the caller's wake event ends the wait early.
// The wake event is a stop request: a Read or Write that finds it set, on
// entry or while it waits, consumes the signal and returns Interrupted.
// Nothing a backend does with the caller's buffer outlives the call.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AutoResetEvent;

namespace hid {

constexpr std::size_t kReportSize = 65;

enum class IoStatus : std::uint8_t {
    Completed,        // the request pended and then finished
    CompletedAtOnce,  // the request finished before the call could pend
    Failed,           // the request could not be made, or failed: the device is gone
    Interrupted,      // the wake event was set while the request was pending
    TimedOut,         // the request was still pending when the time limit passed
};

// One open interface. Read and Write may be called from two threads at once
// (one reader, one writer); Close from any thread, any number of times.
class Device {
public:
    virtual ~Device() = default;

    virtual bool GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) = 0;

    // Reads one report into report[0..64]. Waits without a time limit until a
    // report arrives, the device fails, or `wake` is set (Interrupted: no
    // report is consumed, the buffer may hold anything).
    virtual IoStatus Read(std::uint8_t* report, AutoResetEvent& wake) = 0;

    // Writes report[0..64]. Waits up to timeoutMs (negative: no limit) for the
    // write to finish, or until `wake` is set. A write that is Interrupted or
    // TimedOut stays in flight on a copy of its own; the caller's buffer is
    // free again when Write returns. While an earlier write is still in
    // flight, a new one first waits for it within the same limit; if it cannot
    // start in time it is not made and returns TimedOut (or Interrupted).
    // One thread writes at a time.
    virtual IoStatus Write(const std::uint8_t* report, AutoResetEvent& wake, int timeoutMs) = 0;

    // Closes the interface. Requests waiting in Read or Write end with Failed,
    // later ones fail at once. The underlying handle is released exactly once.
    virtual void Close() = 0;
};

// A source of interfaces.
class Backend {
public:
    virtual ~Backend() = default;
    // The path prefix of this backend's interfaces (no '#').
    virtual std::string Prefix() const = 0;
    // Appends the paths of the interfaces present now. False when the listing
    // itself failed.
    virtual bool Enumerate(std::vector<std::string>& paths) = 0;
    // Opens one of this backend's paths; null when it cannot be opened.
    virtual std::shared_ptr<Device> Open(const std::string& path) = 0;
};

// The backends in use, in listing order. Programs install the production set
// at start-up (InstallDefaultBackends); tests install their own.
void InstallBackend(std::shared_ptr<Backend> backend);
void RemoveBackend(const std::shared_ptr<Backend>& backend);
void RemoveAllBackends();
// hidraw, and the simulated keyboard's socket when KBDSIM_SOCKET names one.
void InstallDefaultBackends();

// Every interface of every installed backend. False when a listing failed;
// `paths` then holds what the other backends listed.
bool EnumerateInterfaces(std::vector<std::string>& paths);
// Opens a path listed by EnumerateInterfaces; null when it cannot be opened.
std::shared_ptr<Device> OpenInterface(const std::string& path);

// "<prefix>#vid_0483&pid_8601&mi_02#<node>"; interfaceNumber < 0 leaves out "&mi_NN".
std::string MakeInterfacePath(const std::string& prefix, std::uint16_t vendorId,
                              std::uint16_t productId, int interfaceNumber,
                              const std::string& node);

}  // namespace hid
