#pragma once
// The simulated keyboard as USB shows it: its interfaces come and go with
// the mode and with plugging, each open interface gets the reports the device
// sends, and writes reach the protocol engine. Thread-safe; transports (the
// in-process backend, the socket server) sit on top of it.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "KeyboardModel.h"
#include "SimConfig.h"
#include "TraceLog.h"

namespace hid {
class Device;
}

namespace kbdsim {

constexpr std::uint16_t kVendorId = 0x0483;
constexpr std::uint16_t kKeyboardProductId = 0x8601;
constexpr std::uint16_t kBootLoaderProductId = 0x8602;
constexpr int kConfigInterface = 2;  // the keyboard's interface that speaks the protocol

struct InterfaceInfo {
    std::uint16_t vendorId;
    std::uint16_t productId;
    int interfaceNumber;  // -1: a single-interface device (the boot loader)
    std::string node;     // unique for this appearance of the interface
};

struct HandleState;

class Simulator : public std::enable_shared_from_this<Simulator> {
public:
    static std::shared_ptr<Simulator> Create(const SimConfig& config = SimConfig{});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // The interfaces present now.
    std::vector<InterfaceInfo> Interfaces();
    // Opens a present interface by node; null when there is none.
    std::shared_ptr<hid::Device> Open(const std::string& node);

    // Plugging and faults, also settable while running.
    void Unplug();
    void Replug();
    bool Present();
    void SetUnplugAfter(long reports);  // counted from now; < 0 off
    void SetFailWrites(bool fail);
    void DropNextReply();
    void TruncateNextReply();
    void AnswerNextReadWithNeighbour();
    void SetReplugDelay(int ms);  // < 0: no automatic replug
    // Sends what a request `code` would be answered with, unasked, every
    // `everyMs` milliseconds (0: whenever the host reads and nothing else is
    // waiting); everyMs < 0 stops it.
    void SetUnsolicited(std::uint8_t code, int everyMs);
    void SetPace(bool pace);
    // Reports that passed either way since the start.
    std::uint64_t ReportCount();
    // False when a trace file was asked for and could not be created.
    bool TraceOpen();

    // Runs f(KeyboardModel&) under the simulator's lock: inspect or change
    // the keyboard's state. A change of mode made here takes effect on USB.
    template <class F>
    decltype(auto) WithModel(F&& f) {
        std::unique_lock<std::mutex> lock(mutex_);
        struct ModeCheck {
            Simulator* sim;
            Mode before;
            ~ModeCheck() { sim->AfterModelChange(before); }
        } check{this, model_.GetMode()};
        return f(model_);
    }

private:
    friend class SimDevice;
    explicit Simulator(const SimConfig& config);

    Clock::time_point start_;
    std::mutex mutex_;
    KeyboardModel model_;
    bool pace_;
    Faults faults_;
    TraceLog trace_;
    std::string tracePath_;
    bool present_ = true;
    std::uint64_t generation_ = 1;  // changes whenever the interfaces re-enumerate
    Clock::time_point replugAt_ = Clock::time_point::max();
    Clock::time_point outFree_{};  // paced: when the OUT pipe is free again
    Clock::time_point inFree_{};   // paced: when the IN pipe is free again
    Clock::time_point nextUnsolicited_{};
    std::uint64_t reportCount_ = 0;
    std::vector<std::shared_ptr<HandleState>> handles_;

    // All below run with mutex_ held.
    void AfterModelChange(Mode before);
    void Reenumerate();
    void UnplugLocked(Clock::time_point now);
    void MaybeReplug(Clock::time_point now);
    std::vector<InterfaceInfo> InterfacesLocked() const;
    // Counts a report and applies the unplug fault; false when the device
    // has just gone.
    bool CountReport();
    double Seconds(Clock::time_point t) const;
    // A host write reaching the device: returns when it finishes on the wire.
    Clock::time_point Deliver(const Frame& frame, Clock::time_point now);
    // Queues the unasked reply when it is due; returns how long until the
    // next one is (none: not sent at all).
    std::optional<Clock::duration> MaybeSendUnsolicited(const HandleState& reader,
                                                        Clock::time_point now);
};

}  // namespace kbdsim
