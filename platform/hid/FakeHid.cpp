/*
 * Simulates HID devices for tests. FakeHidBackend holds FakeInterface objects and lists their
 * paths, and each FakeInterface opens FakeDevice objects that share its State through a
 * shared_ptr. The test drives those devices through the interface while the code under test calls
 * Read and Write on another thread. Every State field is guarded by its mutex. Device calls park
 * in ppoll on their caller's wake event and a State signal, while test-side WaitFor calls wait on
 * the condition variable. Unplug and Close set flags and wake every waiter, so blocked calls
 * return Failed.
 */
#include "hid/FakeHid.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <optional>
#include <system_error>

#include "win/Sync.h"

namespace hid {

using Clock = std::chrono::steady_clock;

// Outlives every device opened from the interface, since each FakeDevice holds a shared_ptr to it.
struct FakeInterface::State {
    mutable std::mutex lock;
    std::condition_variable changed;  // wakes the test's WaitFor... calls
    AutoResetEvent readSignal;        // wakes a pending Read
    AutoResetEvent writeSignal;       // wakes a pending Write

    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    bool openFails = false;
    bool attributesFail = false;
    bool unplugged = false;
    // Counted by each successful Open and by the first Close of each device.
    int opens = 0;
    int releases = 0;

    // One queued outcome for Read: a report, delivered as CompletedAtOnce when atOnce is set, or a
    // failure when fail is set.
    struct ReadItem {
        FakeReport report{};
        bool atOnce = false;
        bool fail = false;
    };
    std::deque<ReadItem> reads;
    // Set while a Read is parked waiting for a report, so WaitForPendingRead can tell that the
    // reader has caught up.
    bool readWaiting = false;

    std::deque<FakeWrite> script;
    FakeWrite defaultWrite = FakeWrite::Complete;
    std::chrono::nanoseconds writeDelay{0};
    // heldWrites counts Hold writes now waiting; releaseTokens counts ReleaseWrite calls not yet
    // used, each of which completes one held write.
    int heldWrites = 0;
    int releaseTokens = 0;
    std::vector<FakeReport> written;
    std::vector<int> timeouts;

    State() {
        // Reserved up front, so the first 4096 records are appended without reallocating.
        written.reserve(4096);
        timeouts.reserve(4096);
    }

    // Sets both signals and notifies the condition variable, so a parked Read, a pending Write and
    // any test waiter all recheck their conditions.
    void WakeEveryone() {
        readSignal.Set();
        writeSignal.Set();
        changed.notify_all();
    }
};

namespace {

// Waits until one of the descriptors is readable or the deadline passes.
void WaitFds(std::initializer_list<int> fds, std::optional<Clock::time_point> deadline) {
    pollfd polled[2];
    nfds_t n = 0;
    for (int fd : fds) {
        polled[n++] = pollfd{fd, POLLIN, 0};
    }
    timespec limit{};
    timespec* limitPtr = nullptr;
    if (deadline) {
        // A deadline that has already passed becomes a zero timeout, so ppoll only checks the
        // descriptors; with no deadline it waits without limit.
        auto left = std::max(Clock::duration::zero(), *deadline - Clock::now());
        auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        limit.tv_sec = static_cast<time_t>(ns / 1000000000);
        limit.tv_nsec = static_cast<long>(ns % 1000000000);
        limitPtr = &limit;
    }
    ppoll(polled, n, limitPtr, nullptr);  // EINTR: the caller checks again
}

// A delayed write is completed on time to the microsecond: the device's
// clock is not late, whatever the machine's timer wake-ups are (on a busy or
// virtual machine they come hundreds of microseconds late). The waiter sleeps
// until this close to the moment and spins the rest.
constexpr auto kSpinWindow = std::chrono::milliseconds(2);

// The device handed out by FakeInterface::Open; its calls read and change the interface's shared
// State.
class FakeDevice : public Device {
public:
    explicit FakeDevice(std::shared_ptr<FakeInterface::State> state) : s_(std::move(state)) {}
    ~FakeDevice() override { Close(); }

    bool GetAttributes(std::uint16_t& vendorId, std::uint16_t& productId) override {
        std::lock_guard<std::mutex> lock(s_->lock);
        if (Gone() || s_->attributesFail) {
            return false;
        }
        vendorId = s_->vendorId;
        productId = s_->productId;
        return true;
    }

    IoStatus Read(std::uint8_t* report, AutoResetEvent& wake) override {
        FakeInterface::State& s = *s_;
        std::unique_lock<std::mutex> lock(s.lock);
        for (;;) {
            // Checked in this order on every pass: a closed or unplugged device fails first, then
            // a pending wake interrupts, and only then is a queued report taken. A wake that is
            // already set therefore wins over a queued report.
            if (Gone()) {
                return IoStatus::Failed;
            }
            if (wake.TryConsume()) {
                return IoStatus::Interrupted;
            }
            if (!s.reads.empty()) {
                FakeInterface::State::ReadItem item = s.reads.front();
                s.reads.pop_front();
                if (item.fail) {
                    return IoStatus::Failed;
                }
                std::memcpy(report, item.report.data(), kReportSize);
                return item.atOnce ? IoStatus::CompletedAtOnce : IoStatus::Completed;
            }
            // Announces the parked reader, then drops the lock so the test can push a report while
            // this thread waits.
            s.readWaiting = true;
            s.changed.notify_all();
            lock.unlock();
            WaitFds({wake.Fd(), s.readSignal.Fd()}, std::nullopt);
            // Consumed after the wait, whatever woke it; the loop then rechecks everything under
            // the lock.
            s.readSignal.TryConsume();
            lock.lock();
            s.readWaiting = false;
        }
    }

    IoStatus Write(const std::uint8_t* report, AutoResetEvent& wake, int timeoutMs) override {
        FakeInterface::State& s = *s_;
        std::unique_lock<std::mutex> lock(s.lock);
        // Every call records its timeout, even one that then fails or is interrupted.
        s.timeouts.push_back(timeoutMs);
        if (Gone()) {
            return IoStatus::Failed;
        }
        if (wake.TryConsume()) {
            return IoStatus::Interrupted;
        }
        FakeWrite outcome = s.defaultWrite;
        // Scripted outcomes are used first, one per call, before defaultWrite applies.
        if (!s.script.empty()) {
            outcome = s.script.front();
            s.script.pop_front();
        }
        auto deliver = [&] {
            FakeReport copy;
            std::memcpy(copy.data(), report, kReportSize);
            s.written.push_back(copy);
        };
        switch (outcome) {
            case FakeWrite::Fail:
                return IoStatus::Failed;
            case FakeWrite::CompleteAtOnce:
                deliver();
                return IoStatus::CompletedAtOnce;
            // The report still counts as written, though the caller is told it timed out.
            case FakeWrite::TimeOut:
                deliver();
                return IoStatus::TimedOut;
            case FakeWrite::Complete:
                if (s.writeDelay.count() == 0) {
                    deliver();
                    return IoStatus::Completed;
                }
                return WaitForCompletion(lock, wake, timeoutMs, false, deliver);
            case FakeWrite::Hold:
                return WaitForCompletion(lock, wake, timeoutMs, true, deliver);
        }
        return IoStatus::Failed;
    }

    void Close() override {
        std::lock_guard<std::mutex> lock(s_->lock);
        // Only the first Close counts a release, so the destructor's call after an explicit Close
        // changes nothing.
        if (closed_) {
            return;
        }
        closed_ = true;
        ++s_->releases;
        s_->WakeEveryone();
    }

private:
    bool Gone() const { return closed_ || s_->unplugged; }

    // A write that pends: until its delay has passed (held == false) or the
    // test releases it (held == true), unless the wake event, the time limit,
    // Close or Unplug comes first.
    template <typename Deliver>
    IoStatus WaitForCompletion(std::unique_lock<std::mutex>& lock, AutoResetEvent& wake,
                               int timeoutMs, bool held, Deliver deliver) {
        FakeInterface::State& s = *s_;
        const Clock::time_point start = Clock::now();
        // due is when an unheld write completes. limit stays unset when timeoutMs is negative, so
        // such a write waits without a time limit.
        const Clock::time_point due = start + s.writeDelay;
        std::optional<Clock::time_point> limit;
        if (timeoutMs >= 0) {
            limit = start + std::chrono::milliseconds(timeoutMs);
        }
        if (held) {
            // Counted and announced so that WaitForHeldWrite sees this write pending.
            ++s.heldWrites;
            s.changed.notify_all();
        }
        // Every return path goes through leave, so heldWrites falls again however the write ends.
        auto leave = [&](IoStatus status) {
            if (held) {
                --s.heldWrites;
            }
            return status;
        };
        for (;;) {
            if (Gone()) {
                return leave(IoStatus::Failed);
            }
            if (wake.TryConsume()) {
                return leave(IoStatus::Interrupted);
            }
            const Clock::time_point now = Clock::now();
            // Completion is checked before the time limit, so a write due at the same moment as
            // its limit completes. A held write needs a release token, and each token completes
            // one write.
            if (held ? s.releaseTokens > 0 : now >= due) {
                if (held) {
                    --s.releaseTokens;
                }
                deliver();
                return leave(IoStatus::Completed);
            }
            if (limit && now >= *limit) {
                return leave(IoStatus::TimedOut);
            }
            lock.unlock();
            // Within 2 ms of due, the lock is released and retaken without waiting, so the loop
            // spins up to the deadline.
            if (!held && due - now <= kSpinWindow) {
                // Spin without yielding: a yield on a busy machine can cost a
                // whole time slice.
            } else {
                std::optional<Clock::time_point> until = limit;
                // An unheld write sleeps until 2 ms before due or until its limit, whichever comes
                // first. With a 10 ms delay and no limit it sleeps to 8 ms and spins the rest;
                // with a 5 ms limit it sleeps to 5 ms and times out.
                if (!held && (!until || due - kSpinWindow < *until)) {
                    until = due - kSpinWindow;
                }
                // A held write sleeps until its limit or until its wake event or writeSignal
                // fires; ReleaseWrite, Close and Unplug all set writeSignal.
                WaitFds({wake.Fd(), s.writeSignal.Fd()}, until);
                s.writeSignal.TryConsume();
            }
            lock.lock();
        }
    }

    std::shared_ptr<FakeInterface::State> s_;
    bool closed_ = false;  // guarded by s_->lock
};

}  // namespace

FakeInterface::FakeInterface(std::string path, std::uint16_t vendorId, std::uint16_t productId)
    : path_(std::move(path)), state_(std::make_shared<State>()) {
    state_->vendorId = vendorId;
    state_->productId = productId;
}

FakeInterface::~FakeInterface() = default;

void FakeInterface::SetAttributes(std::uint16_t vendorId, std::uint16_t productId) {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->vendorId = vendorId;
    state_->productId = productId;
}

void FakeInterface::SetOpenFails(bool fails) {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->openFails = fails;
}

void FakeInterface::SetAttributesFail(bool fail) {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->attributesFail = fail;
}

void FakeInterface::PushReport(const std::uint8_t* bytes, std::size_t length, bool atOnce) {
    State::ReadItem item;
    // Copies at most kReportSize bytes; a shorter report leaves the rest zero from the
    // value-initialised item.
    std::memcpy(item.report.data(), bytes, std::min(length, kReportSize));
    item.atOnce = atOnce;
    {
        std::lock_guard<std::mutex> lock(state_->lock);
        state_->reads.push_back(item);
    }
    // Signalled after the lock is released, to wake a Read parked in ppoll.
    state_->readSignal.Set();
}

void FakeInterface::PushReport(std::initializer_list<std::uint8_t> bytes, bool atOnce) {
    PushReport(bytes.begin(), bytes.size(), atOnce);
}

void FakeInterface::PushReadFailure() {
    State::ReadItem item;
    item.fail = true;
    {
        std::lock_guard<std::mutex> lock(state_->lock);
        state_->reads.push_back(item);
    }
    state_->readSignal.Set();
}

void FakeInterface::WaitForPendingRead() {
    std::unique_lock<std::mutex> lock(state_->lock);
    // Returns once a Read is parked with nothing queued, that is, after it has taken every pushed
    // item.
    state_->changed.wait(lock, [&] { return state_->readWaiting && state_->reads.empty(); });
}

void FakeInterface::ScriptWrites(std::initializer_list<FakeWrite> outcomes) {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->script.insert(state_->script.end(), outcomes.begin(), outcomes.end());
}

void FakeInterface::SetDefaultWrite(FakeWrite outcome) {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->defaultWrite = outcome;
}

void FakeInterface::SetWriteDelay(std::chrono::nanoseconds delay) {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->writeDelay = delay;
}

void FakeInterface::WaitForHeldWrite() {
    std::unique_lock<std::mutex> lock(state_->lock);
    state_->changed.wait(lock, [&] { return state_->heldWrites > 0; });
}

void FakeInterface::ReleaseWrite() {
    {
        std::lock_guard<std::mutex> lock(state_->lock);
        // A token given before any write is held is kept, so the next held write completes at
        // once.
        ++state_->releaseTokens;
    }
    state_->writeSignal.Set();
}

std::vector<FakeReport> FakeInterface::Written() const {
    std::lock_guard<std::mutex> lock(state_->lock);
    return state_->written;
}

std::size_t FakeInterface::WrittenCount() const {
    std::lock_guard<std::mutex> lock(state_->lock);
    return state_->written.size();
}

std::vector<int> FakeInterface::WriteTimeouts() const {
    std::lock_guard<std::mutex> lock(state_->lock);
    return state_->timeouts;
}

void FakeInterface::Unplug() {
    std::lock_guard<std::mutex> lock(state_->lock);
    state_->unplugged = true;
    // Devices already open fail their next call, blocked calls are woken to see it, and Open
    // returns null from now on.
    state_->WakeEveryone();
}

bool FakeInterface::Unplugged() const {
    std::lock_guard<std::mutex> lock(state_->lock);
    return state_->unplugged;
}

int FakeInterface::Opens() const {
    std::lock_guard<std::mutex> lock(state_->lock);
    return state_->opens;
}

int FakeInterface::Releases() const {
    std::lock_guard<std::mutex> lock(state_->lock);
    return state_->releases;
}

std::shared_ptr<Device> FakeInterface::Open() {
    std::lock_guard<std::mutex> lock(state_->lock);
    if (state_->unplugged || state_->openFails) {
        return nullptr;
    }
    ++state_->opens;
    // Each device shares this interface's State, so scripting the interface affects every device
    // opened from it.
    return std::make_shared<FakeDevice>(state_);
}

FakeHidBackend::FakeHidBackend(std::string prefix) : prefix_(std::move(prefix)) {}

std::shared_ptr<FakeInterface> FakeHidBackend::Add(std::uint16_t vendorId, std::uint16_t productId,
                                                   int interfaceNumber) {
    std::lock_guard<std::mutex> lock(lock_);
    // nextNode_ grows with every interface added, so two interfaces with the same ids still get
    // different paths.
    auto path = MakeInterfacePath(prefix_, vendorId, productId, interfaceNumber,
                                  "dev" + std::to_string(nextNode_++));
    auto added = std::make_shared<FakeInterface>(path, vendorId, productId);
    interfaces_.push_back(added);
    return added;
}

std::shared_ptr<FakeInterface> FakeHidBackend::AddWithIds(const std::string& ids,
                                                          std::uint16_t vendorId,
                                                          std::uint16_t productId) {
    std::lock_guard<std::mutex> lock(lock_);
    auto path = prefix_ + "#" + ids + "#dev" + std::to_string(nextNode_++);
    auto added = std::make_shared<FakeInterface>(path, vendorId, productId);
    interfaces_.push_back(added);
    return added;
}

void FakeHidBackend::SetEnumerationFails(bool fails) {
    std::lock_guard<std::mutex> lock(lock_);
    enumerationFails_ = fails;
}

int FakeHidBackend::Enumerations() const {
    std::lock_guard<std::mutex> lock(lock_);
    return enumerations_;
}

bool FakeHidBackend::Enumerate(std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(lock_);
    // Counted even when enumeration is made to fail; paths are appended to, not cleared.
    ++enumerations_;
    if (enumerationFails_) {
        return false;
    }
    for (const auto& i : interfaces_) {
        if (!i->Unplugged()) {
            paths.push_back(i->Path());
        }
    }
    return true;
}

std::shared_ptr<Device> FakeHidBackend::Open(const std::string& path) {
    std::shared_ptr<FakeInterface> found;
    {
        std::lock_guard<std::mutex> lock(lock_);
        // The last interface with a matching path is used, and it is opened after the backend lock
        // is released.
        for (const auto& i : interfaces_) {
            if (i->Path() == path) {
                found = i;
            }
        }
    }
    return found ? found->Open() : nullptr;
}

}  // namespace hid
