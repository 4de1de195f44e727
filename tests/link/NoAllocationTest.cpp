// The link's reader and writer threads allocate nothing per report: every
// buffer they use is made before the reports flow. Counted with a global
// operator new, so this test has an executable of its own.
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

#include "LinkFixture.h"

namespace {
std::thread::id mainThread = std::this_thread::get_id();
std::atomic<long> otherThreadAllocations{0};
}  // namespace

void* operator new(std::size_t size) {
    if (std::this_thread::get_id() != mainThread) {
        otherThreadAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST_F(LinkTest, ReaderAndWriterAllocateNothingPerReport) {
    auto keyboard = AddKeyboard();
    MyRwHid link(window.Handle());
    ASSERT_TRUE(link.OpenDevice());
    link.StartReader();
    auto frame = Frame(7);
    std::uint8_t id = 0;
    std::uint8_t data[64];

    // Runs 1500 writes and 1500 reads and lets the GUI thread handle the
    // messages only afterwards. Returns what the other threads allocated
    // from the first report on.
    auto round = [&](int n) {
        keyboard->WaitForPendingRead();
        for (int i = 0; i < 1500; ++i) {
            link.QueueReport(0, frame.data());
        }
        const long before = otherThreadAllocations.load();
        link.StartWriter();
        for (int i = 0; i < 1500; ++i) {
            keyboard->PushReport({0, 11});
        }
        keyboard->WaitForPendingRead();
        // Both rounds pile up all their messages before the GUI thread takes
        // any, so the first round grows the message queue to what the second
        // needs whatever the machine's load.
        while (link.IsSending() != 0) {
            std::this_thread::yield();
        }
        window.PumpUntil([&] { return window.CountOf(kDone) == static_cast<std::size_t>(n); });
        const long during = otherThreadAllocations.load() - before;
        while (link.ReadReport(&id, data)) {
        }
        return during;
    };
    round(1);  // first use: the message queue grows to its working size
    const long allocations = round(2);
    EXPECT_EQ(keyboard->WrittenCount(), 3000u);
    EXPECT_EQ(allocations, 0) << "allocations on the link's threads during 3000 reports";
    link.StopReader();
    link.StopWriter();
}

}  // namespace
