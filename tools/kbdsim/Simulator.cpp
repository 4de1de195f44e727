/*
 * Models the keyboard's USB side around one mutex. Simulator owns the protocol model, the fault
 * settings, the trace and the open handles, and each SimDevice is one open handle. A write goes
 * through Deliver, which runs the model and queues each reply, stamped with when it reaches the
 * host, on every open protocol handle of the current generation. A read pops its own handle's
 * queue once the front is due, sending unsolicited replies first when that fault is on, and
 * otherwise waits outside the lock. Mode changes, unplugs and replugs bump the generation, so
 * older handles fail and older node names stop matching.
 */
#include "Simulator.h"

#include <poll.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <optional>

#include "hid/Hid.h"
#include "win/Sync.h"

namespace kbdsim {

// With pacing, ready falls after the write that caused the report; without it, ready equals that
// write's finish time.
struct Pending {
    Clock::time_point ready;  // when the report has reached the host
    Frame frame;
};

// One open interface. Every open handle of the configuration interface gets
// its own copy of each report the device sends, as every open hidraw node does.
struct HandleState {
    // The simulator's generation when this handle was opened; once they differ, the interface this
    // handle named is gone.
    std::uint64_t generation;
    bool protocol;  // the configuration interface or the boot loader
    bool closed = false;
    std::deque<Pending> queue;
    AutoResetEvent notify;  // set when a report arrives or the handle fails
};

namespace {

// Waits until one of the events is set or `timeout` passes (none: no
// limit). Timed to the nanosecond: a paced report is due on the wire's
// millisecond, not on the next whole millisecond after it.
void WaitFds(std::initializer_list<int> fds, std::optional<Clock::duration> timeout) {
    // Room for two descriptors, the most any caller here passes: WaitFor passes two and Write
    // passes one.
    pollfd polled[2];
    nfds_t n = 0;
    for (int fd : fds) {
        polled[n++] = pollfd{fd, POLLIN, 0};
    }
    timespec limit{};
    if (timeout) {
        // A negative timeout is clamped to zero, so a deadline already passed makes ppoll return
        // at once.
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::max(Clock::duration::zero(), *timeout))
                            .count();
        limit.tv_sec = static_cast<time_t>(ns / 1000000000);
        limit.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    // The result is not needed: callers learn what happened by trying to consume the events
    // afterwards.
    ppoll(polled, n, timeout ? &limit : nullptr, nullptr);
}

// Waits until `wake` or `notify` is set, or the timeout passes. True when
// `wake` was set (and consumed).
bool WaitFor(AutoResetEvent& wake, AutoResetEvent& notify, std::optional<Clock::duration> timeout) {
    WaitFds({wake.Fd(), notify.Fd()}, timeout);
    // wake is checked first, so an interruption wins even when a report also arrived.
    if (wake.TryConsume()) {
        return true;
    }
    // Consumed so that the next wait blocks until a fresh event; the caller re-checks the queue
    // itself.
    notify.TryConsume();
    return false;
}

}  // namespace

class SimDevice : public hid::Device {
public:
    SimDevice(std::shared_ptr<Simulator> sim, std::shared_ptr<HandleState> state,
              std::uint16_t productId)
        : sim_(std::move(sim)), state_(std::move(state)), productId_(productId) {}
    ~SimDevice() override { Close(); }

    bool GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) override {
        std::lock_guard<std::mutex> lock(sim_->mutex_);
        if (state_->closed || state_->generation != sim_->generation_) {
            return false;
        }
        vendorId = kVendorId;
        productId = productId_;
        return true;
    }

    // Loops: under the lock it checks for closure, lets an unsolicited reply be queued, and takes
    // the front report if due; otherwise it drops the lock and waits for the earlier of that
    // report or the next unsolicited one.
    hid::IoStatus Read(std::uint8_t* report, AutoResetEvent& wake) override {
        for (;;) {
            std::optional<Clock::duration> wait;
            {
                std::lock_guard<std::mutex> lock(sim_->mutex_);
                const auto now = Clock::now();
                if (state_->closed) {
                    return hid::IoStatus::Failed;
                }
                const auto untilUnsolicited = sim_->MaybeSendUnsolicited(*state_, now);
                // Reports that reached the host before the device went away
                // are still read, as from a hidraw node.
                if (!state_->queue.empty()) {
                    const Pending& p = state_->queue.front();
                    if (p.ready <= now) {
                        sim_->trace_.FlushUntil(now);
                        // Byte 0 is the report ID, followed by the frame, matching the layout
                        // Write reads.
                        report[0] = 0;
                        std::copy(p.frame.begin(), p.frame.end(), report + 1);
                        state_->queue.pop_front();
                        return hid::IoStatus::Completed;
                    }
                    // The front report is still on the wire (paced), so sleep only until it lands.
                    wait = p.ready - now;
                } else if (state_->generation != sim_->generation_) {
                    return hid::IoStatus::Failed;
                }
                if (untilUnsolicited && (!wait || *untilUnsolicited < *wait)) {
                    wait = untilUnsolicited;
                }
            }
            // With no wait set, it blocks until notify or wake; a notify just restarts the loop.
            if (WaitFor(wake, state_->notify, wait)) {
                return hid::IoStatus::Interrupted;
            }
        }
    }

    // The report arrives as a report ID byte followed by 64 frame bytes. Only protocol handles
    // pass it to the model.
    hid::IoStatus Write(const std::uint8_t* report, AutoResetEvent& wake, int timeoutMs) override {
        const auto start = Clock::now();
        Clock::time_point done;
        {
            std::lock_guard<std::mutex> lock(sim_->mutex_);
            if (state_->closed || state_->generation != sim_->generation_ ||
                sim_->faults_.failWrites) {
                return hid::IoStatus::Failed;
            }
            if (!state_->protocol) {
                return hid::IoStatus::Completed;  // keyboard LED reports: nothing to simulate
            }
            Frame frame;
            std::copy(report + 1, report + 65, frame.begin());
            // Deliver returns when the write leaves the wire: with pacing, 1 ms after the OUT pipe
            // is free.
            done = sim_->Deliver(frame, start);
        }
        // A paced write takes its millisecond on the wire.
        for (;;) {
            const auto now = Clock::now();
            if (now >= done) {
                std::lock_guard<std::mutex> lock(sim_->mutex_);
                sim_->trace_.FlushUntil(now);
                return hid::IoStatus::Completed;
            }
            Clock::duration wait = done - now;
            if (timeoutMs >= 0) {
                // The timeout is measured from the call's start, not from each wait.
                const Clock::duration left = start + std::chrono::milliseconds(timeoutMs) - now;
                if (left <= Clock::duration::zero()) {
                    // Deliver has already run, so the model has seen the report and its replies
                    // are queued.
                    return hid::IoStatus::TimedOut;  // the report still goes out
                }
                wait = std::min(wait, left);
            }
            // Only wake is watched: a report arriving meanwhile does not end a write.
            WaitFds({wake.Fd()}, wait);
            if (wake.TryConsume()) {
                return hid::IoStatus::Interrupted;
            }
        }
    }

    // Idempotent, and also run by the destructor. Removing the state stops new replies reaching
    // it, and setting notify wakes a Read blocked on it, which then sees closed and fails.
    void Close() override {
        std::lock_guard<std::mutex> lock(sim_->mutex_);
        if (state_->closed) {
            return;
        }
        state_->closed = true;
        state_->queue.clear();
        state_->notify.Set();
        auto& all = sim_->handles_;
        all.erase(std::remove(all.begin(), all.end(), state_), all.end());
    }

private:
    std::shared_ptr<Simulator> sim_;
    std::shared_ptr<HandleState> state_;
    std::uint16_t productId_;
};

std::shared_ptr<Simulator> Simulator::Create(const SimConfig& config) {
    // Built with new because the constructor is private. It must live in a shared_ptr for
    // shared_from_this in Open to work.
    return std::shared_ptr<Simulator>(new Simulator(config));
}

// start_ is declared before trace_, so it is already set when the trace is given it.
Simulator::Simulator(const SimConfig& config)
    : start_(Clock::now()),
      model_(config.model),
      pace_(config.pace),
      faults_(config.faults),
      trace_(config.tracePath, start_),
      tracePath_(config.tracePath) {}

Simulator::~Simulator() = default;

double Simulator::Seconds(Clock::time_point t) const {
    return std::chrono::duration<double>(t - start_).count();
}

std::vector<InterfaceInfo> Simulator::Interfaces() {
    std::lock_guard<std::mutex> lock(mutex_);
    // A replug that has fallen due shows up in this very listing.
    MaybeReplug(Clock::now());
    return InterfacesLocked();
}

std::vector<InterfaceInfo> Simulator::InterfacesLocked() const {
    std::vector<InterfaceInfo> list;
    if (!present_) {
        return list;
    }
    // Node names carry the generation: generation 1 lists kbd1.0 to kbd1.2, and after a switch to
    // the boot loader (generation 2) only boot2, so no older name matches.
    const std::string gen = std::to_string(generation_);
    if (model_.GetMode() == Mode::BootLoader) {
        list.push_back({kVendorId, kBootLoaderProductId, -1, "boot" + gen});
    } else {
        // Boot keyboard, media keys, then the configuration interface.
        for (int mi = 0; mi <= kConfigInterface; ++mi) {
            list.push_back(
                {kVendorId, kKeyboardProductId, mi, "kbd" + gen + "." + std::to_string(mi)});
        }
    }
    return list;
}

std::shared_ptr<hid::Device> Simulator::Open(const std::string& node) {
    std::lock_guard<std::mutex> lock(mutex_);
    MaybeReplug(Clock::now());
    for (const InterfaceInfo& info : InterfacesLocked()) {
        if (info.node == node) {
            auto state = std::make_shared<HandleState>();
            state->generation = generation_;
            // The boot loader (interface -1) and interface 2 take protocol writes and receive
            // replies; interfaces 0 and 1 do not.
            state->protocol = info.interfaceNumber < 0 || info.interfaceNumber == kConfigInterface;
            handles_.push_back(state);
            // The device holds the simulator through shared_from_this, keeping it alive while any
            // handle is open.
            return std::make_shared<SimDevice>(shared_from_this(), state, info.productId);
        }
    }
    return nullptr;
}

// With pacing, writes queue on the OUT pipe: two writes at t=0 finish at 1 ms and 2 ms. The write
// itself is counted first, and if that count unplugs the device, the model never sees it.
Clock::time_point Simulator::Deliver(const Frame& frame, Clock::time_point now) {
    Clock::time_point done = now;
    if (pace_) {
        done = std::max(now, outFree_) + std::chrono::milliseconds(1);
        outFree_ = done;
    }
    trace_.Add(done, true, frame);
    if (!CountReport()) {
        return done;
    }
    const Mode before = model_.GetMode();
    Frame asked = frame;
    const int blocks = KeyboardModel::ReadBlockCount(frame[0]);
    // Applies only to multi-block reads with an index in range. With 4 blocks, index 1 is answered
    // as 2, and the last index 3 as 2.
    if (faults_.neighbourNextRead && before == Mode::Keyboard && blocks > 1 && frame[1] < blocks) {
        faults_.neighbourNextRead = false;
        asked[1] = static_cast<std::uint8_t>(frame[1] + 1 < blocks ? frame[1] + 1 : frame[1] - 1);
    }
    std::vector<Frame> replies;
    model_.Handle(asked, Seconds(done), replies);
    // Drop is applied before truncate: with both set, the reply vanishes and the truncate flag
    // stays armed for the next reply.
    if (!replies.empty() && faults_.dropNextReply) {
        faults_.dropNextReply = false;
        replies.clear();
    }
    if (!replies.empty() && faults_.truncateNextReply) {
        faults_.truncateNextReply = false;
        // A one-report reply becomes nothing at all.
        replies.pop_back();
    }
    for (const Frame& reply : replies) {
        Clock::time_point ready = done;
        if (pace_) {
            // Replies are serialised on the IN pipe: a write done at 1 ms with three replies gives
            // 2, 3 and 4 ms.
            ready = std::max(inFree_, done) + std::chrono::milliseconds(1);
            inFree_ = ready;
        }
        trace_.Add(ready, false, reply);
        for (const auto& h : handles_) {
            // Every matching handle gets its own copy; stale and non-protocol handles get nothing.
            if (h->protocol && h->generation == generation_) {
                h->queue.push_back({ready, reply});
                h->notify.Set();
            }
        }
        // Each reply counts as a report; an unplug triggered here stops the rest, though the reply
        // just counted stays queued.
        if (!CountReport()) {
            break;
        }
    }
    trace_.FlushUntil(now);
    // Runs after the replies were queued under the old generation, so readers drain them before
    // failing.
    AfterModelChange(before);
    return done;
}

std::optional<Clock::duration> Simulator::MaybeSendUnsolicited(const HandleState& reader,
                                                               Clock::time_point now) {
    // Nothing is sent to interfaces 0 and 1, while the device is away, or to a stale handle.
    if (faults_.unsolicitedEveryMs < 0 || !reader.protocol || !present_ ||
        reader.generation != generation_) {
        return std::nullopt;
    }
    const bool flood = faults_.unsolicitedEveryMs == 0;
    // A flood is sent as fast as the host takes it, so the simulator itself
    // holds no more than one report per reader.
    if (flood && !reader.queue.empty()) {
        return std::nullopt;
    }
    // A periodic reply not yet due reports the time left, which Read uses as its wait.
    if (!flood && now < nextUnsolicited_) {
        return nextUnsolicited_ - now;
    }
    // The next one is timed from now, not from when this one fell due.
    nextUnsolicited_ = now + std::chrono::milliseconds(faults_.unsolicitedEveryMs);
    Frame request{};
    // The request carries only the code; every other byte is zero.
    request[0] = faults_.unsolicitedCode;
    const Mode before = model_.GetMode();
    std::vector<Frame> replies;
    model_.Handle(request, Seconds(now), replies);
    for (const Frame& reply : replies) {
        // Unsolicited replies are ready at once, without pacing.
        trace_.Add(now, false, reply);
        for (const auto& h : handles_) {
            if (h->protocol && h->generation == generation_) {
                h->queue.push_back({now, reply});
                h->notify.Set();
            }
        }
        if (!CountReport()) {
            break;
        }
    }
    AfterModelChange(before);
    if (flood) {
        return std::nullopt;  // what was queued is read at once
    }
    return std::chrono::milliseconds(faults_.unsolicitedEveryMs);
}

// Example: with unplugAfterReports at 3, the third report brings it to 0, turns the fault off (-1)
// and unplugs. Otherwise the result is present_, so it is also false while the device is away.
bool Simulator::CountReport() {
    ++reportCount_;
    if (faults_.unplugAfterReports > 0 && --faults_.unplugAfterReports == 0) {
        faults_.unplugAfterReports = -1;
        UnplugLocked(Clock::now());
        return false;
    }
    return present_;
}

void Simulator::AfterModelChange(Mode before) {
    if (model_.GetMode() != before) {
        Reenumerate();
    }
}

void Simulator::Reenumerate() {
    // Every handle is woken, so a waiting reader re-checks its generation and fails once its queue
    // is empty.
    ++generation_;
    for (const auto& h : handles_) {
        h->notify.Set();
    }
}

void Simulator::UnplugLocked(Clock::time_point now) {
    if (!present_) {
        return;
    }
    present_ = false;
    model_.Reconnect();
    Reenumerate();
    // A negative delay leaves replugAt_ at the maximum, so MaybeReplug never fires on its own.
    replugAt_ = faults_.replugAfterMs >= 0 ? now + std::chrono::milliseconds(faults_.replugAfterMs)
                                           : Clock::time_point::max();
}

void Simulator::MaybeReplug(Clock::time_point now) {
    // The replug is seen by whoever looks next; nothing else can tell.
    if (!present_ && now >= replugAt_) {
        present_ = true;
        replugAt_ = Clock::time_point::max();
        // This is a second generation bump, so nodes after the replug differ from those before the
        // unplug.
        Reenumerate();
    }
}

void Simulator::Unplug() {
    std::lock_guard<std::mutex> lock(mutex_);
    UnplugLocked(Clock::now());
}

void Simulator::Replug() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!present_) {
        // The minimum time makes the check in MaybeReplug pass at once.
        replugAt_ = Clock::time_point::min();
        MaybeReplug(Clock::now());
    }
}

bool Simulator::Present() {
    std::lock_guard<std::mutex> lock(mutex_);
    MaybeReplug(Clock::now());
    return present_;
}

void Simulator::SetUnplugAfter(long reports) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.unplugAfterReports = reports;
}

void Simulator::SetFailWrites(bool fail) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.failWrites = fail;
}

void Simulator::DropNextReply() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.dropNextReply = true;
}

void Simulator::TruncateNextReply() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.truncateNextReply = true;
}

void Simulator::AnswerNextReadWithNeighbour() {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.neighbourNextRead = true;
}

void Simulator::SetReplugDelay(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.replugAfterMs = ms;
}

void Simulator::SetUnsolicited(std::uint8_t code, int everyMs) {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.unsolicitedCode = code;
    faults_.unsolicitedEveryMs = everyMs;
    // Due now, so the first periodic reply goes out at the next read.
    nextUnsolicited_ = Clock::now();
    for (const auto& h : handles_) {
        h->notify.Set();  // a reader that waits starts the replies now
    }
}

void Simulator::SetPace(bool pace) {
    std::lock_guard<std::mutex> lock(mutex_);
    pace_ = pace;
}

bool Simulator::TraceOpen() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Asking for no trace counts as open.
    return tracePath_.empty() || trace_.IsOpen();
}

std::uint64_t Simulator::ReportCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    return reportCount_;
}

}  // namespace kbdsim
