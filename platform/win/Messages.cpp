#include "win/Messages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "win/DeferredCall.h"
#include "win/MessageWindow.h"
#include "win/Sync.h"

namespace {

struct PostedMessage {
    WindowHandle window = 0;
    TMessage message;
    std::uint64_t serial = 0;  // posting order, counted from 0
};

// Every posted message goes through this one queue, in posting order. Posting
// threads append under the lock and set an event; the GUI thread drains the
// queue when a notifier on the event's descriptor fires, and whenever it
// pumps. The ring grows when it is full, up to kMaxPostedMessages, and never
// shrinks, so a steady stream of posts allocates nothing, and the lock makes
// every hand-over visible to the thread sanitizer (Qt's own posted events
// synchronise on futexes it cannot see).
class MessageQueue {
public:
    MessageQueue() : ring_(1024) {}

    int WakeFd() const { return wake_.Fd(); }

    void Register(WindowHandle handle, MessageWindow* window) {
        std::lock_guard<std::mutex> lock(lock_);
        windows_[handle] = window;
    }

    void Unregister(WindowHandle handle) {
        std::lock_guard<std::mutex> lock(lock_);
        windows_.erase(handle);
    }

    bool Post(WindowHandle window, const TMessage& message) {
        {
            std::lock_guard<std::mutex> lock(lock_);
            if (windows_.find(window) == windows_.end()) {
                return false;
            }
            if (count_ == ring_.size()) {
                if (ring_.size() >= kMaxPostedMessages) {
                    return false;
                }
                Grow();
            }
            ring_[(head_ + count_) % ring_.size()] = PostedMessage{window, message, posted_++};
            ++count_;
        }
        Poke();
        return true;
    }

    bool HasPending() {
        std::lock_guard<std::mutex> lock(lock_);
        return count_ != 0;
    }

    // The serial the next post will get: messages below it are queued or gone.
    std::uint64_t PostedSoFar() {
        std::lock_guard<std::mutex> lock(lock_);
        return posted_;
    }

    // Takes the oldest message, if it was posted before `limit`, and the
    // window it is for (null when that window is gone: the message is
    // dropped). Windows are destroyed on the GUI thread only, so the pointer
    // stays good until the caller dispatches.
    bool Take(std::uint64_t limit, TMessage& message, MessageWindow*& window) {
        std::lock_guard<std::mutex> lock(lock_);
        if (count_ == 0 || ring_[head_].serial >= limit) {
            return false;
        }
        const PostedMessage& next = ring_[head_];
        message = next.message;
        auto it = windows_.find(next.window);
        window = it == windows_.end() ? nullptr : it->second;
        head_ = (head_ + 1) % ring_.size();
        --count_;
        if (count_ != 0) {
            // A handler may pump a nested loop; let it see the rest.
            wakeNeeded_ = true;
        }
        return true;
    }

    bool TakeWakeRequest() {
        std::lock_guard<std::mutex> lock(lock_);
        bool needed = wakeNeeded_;
        wakeNeeded_ = false;
        return needed;
    }

    void Poke() { wake_.Set(); }
    void ClearPoke() { wake_.TryConsume(); }

private:
    void Grow() {
        std::vector<PostedMessage> bigger(ring_.size() * 2);
        for (std::size_t i = 0; i < count_; ++i) {
            bigger[i] = ring_[(head_ + i) % ring_.size()];
        }
        ring_.swap(bigger);
        head_ = 0;
    }

    AutoResetEvent wake_;
    std::mutex lock_;
    std::vector<PostedMessage> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::uint64_t posted_ = 0;
    bool wakeNeeded_ = false;
    std::unordered_map<WindowHandle, MessageWindow*> windows_;
};

MessageQueue& Queue() {
    // Never destroyed: threads may still post while the program exits.
    static MessageQueue* queue = new MessageQueue;
    return *queue;
}

std::atomic<WindowHandle> nextHandle{1};

// Dispatches the messages queued when it starts, in order, and no more: what
// is posted meanwhile, by a handler or by a thread that posts without pause,
// waits for the next pass, so the event loop gets control between passes and
// input, timers and repaints are never starved. Re-entrant: a handler that
// pumps again starts a pass of its own, which continues the same queue, so
// order is kept and the nested loop sees the rest.
void DrainQueue() {
    MessageQueue& queue = Queue();
    queue.ClearPoke();
    const std::uint64_t limit = queue.PostedSoFar();
    TMessage message;
    MessageWindow* window = nullptr;
    while (queue.Take(limit, message, window)) {
        if (queue.TakeWakeRequest()) {
            queue.Poke();
        }
        if (window != nullptr) {
            window->Dispatch(message);
        }
    }
    // Whatever is left runs in the next pass, once the event loop has had
    // its turn.
    if (queue.HasPending()) {
        queue.Poke();
    }
    // What the burst asked to be shown is shown once.
    RunDeferredCalls();
}

// The notifier that wakes the GUI thread's event loop for posted messages.
// Created on the GUI thread with the first window, owned by the application.
QPointer<QSocketNotifier>& Notifier() {
    static QPointer<QSocketNotifier> notifier;
    return notifier;
}

void EnsureNotifier() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr || !Notifier().isNull()) {
        return;
    }
    auto* notifier = new QSocketNotifier(Queue().WakeFd(), QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { DrainQueue(); });
    Notifier() = notifier;
}

}  // namespace

bool PostMessage(WindowHandle window, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    TMessage message;
    message.Msg = msg;
    message.WParam = wParam;
    message.LParam = lParam;
    return Queue().Post(window, message);
}

void ProcessMessages() {
    DrainQueue();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    DrainQueue();
}

void WaitAndProcessMessages() {
    if (Queue().HasPending()) {
        ProcessMessages();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    DrainQueue();
}

MessageWindow::MessageWindow() : handle_(nextHandle.fetch_add(1)) {
    EnsureNotifier();
    Queue().Register(handle_, this);
}

MessageWindow::~MessageWindow() {
    Queue().Unregister(handle_);
}

void MessageWindow::Dispatch(TMessage& message) {
    DefaultHandler(message);
}

void MessageWindow::DefaultHandler(TMessage&) {}
