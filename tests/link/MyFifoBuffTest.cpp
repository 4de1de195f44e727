// The report queue: fixed capacity, drops when full, untouched output when
// empty, first in first out across the wrap point and between threads.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <random>
#include <thread>

#include "MyFifoBuff.h"

namespace {

using Report = std::array<std::uint8_t, 65>;

// Each byte is n*7+i, truncated to 8 bits, and the first four bytes are then overwritten with n
// itself; for n = 1, byte 10 is 17. Every element therefore differs throughout.
Report Numbered(std::uint32_t n) {
    Report r{};
    for (std::size_t i = 0; i < r.size(); ++i) {
        r[i] = static_cast<std::uint8_t>(n * 7 + i);
    }
    std::memcpy(r.data(), &n, sizeof n);
    return r;
}

// Rebuilds the whole report from its number, so any byte mixed in from another element is flagged;
// the failure is non-fatal and n is still returned.
std::uint32_t NumberOf(const Report& r) {
    std::uint32_t n = 0;
    std::memcpy(&n, r.data(), sizeof n);
    EXPECT_EQ(r, Numbered(n)) << "element " << n << " came out corrupted";
    return n;
}

// A push into a full queue is dropped rather than overwriting the oldest: the count stays 2048,
// the pops run 0 to 2047, and 9999 never comes out.
TEST(MyFifoBuff, FullQueueDropsAndKeepsOrder) {
    MyFifoBuff queue(2048, 65);
    for (std::uint32_t i = 0; i < 2048; ++i) {
        queue.Push(Numbered(i).data());
    }
    queue.Push(Numbered(9999).data());  // the 2049th is dropped, silently
    EXPECT_EQ(queue.Count(), 2048u);
    for (std::uint32_t i = 0; i < 2048; ++i) {
        Report out{};
        queue.Pop(out.data());
        ASSERT_EQ(NumberOf(out), i);
    }
    EXPECT_EQ(queue.Count(), 0u);
}

TEST(MyFifoBuff, EmptyPopLeavesTheOutputAlone) {
    MyFifoBuff queue(4, 65);
    Report out;
    out.fill(0xA5);
    queue.Pop(out.data());
    Report untouched;
    untouched.fill(0xA5);
    EXPECT_EQ(out, untouched);

    // The second Pop finds the queue empty, so out must still hold element 1 from the first.
    queue.Push(Numbered(1).data());
    queue.Pop(out.data());
    queue.Pop(out.data());  // empty again
    EXPECT_EQ(NumberOf(out), 1u);
}

// Pushes and pops in every mix across many wraps, checked against a model
// with the same capacity and dropping rule.
TEST(MyFifoBuff, MatchesAModelAcrossTheWrapPoint) {
    // Small capacities, down to 1, force frequent wraps; seeding with the capacity makes every run
    // repeat the same sequence.
    for (std::uint32_t capacity : {1u, 2u, 3u, 5u, 8u}) {
        MyFifoBuff queue(capacity, 65);
        std::deque<std::uint32_t> model;
        std::mt19937 random(capacity);
        std::uint32_t next = 0;
        for (int step = 0; step < 5000; ++step) {
            if (random() % 2 == 0) {
                queue.Push(Numbered(next).data());
                // The model keeps a pushed value only while below capacity, mirroring the queue's
                // drop rule.
                if (model.size() < capacity) {
                    model.push_back(next);
                }
                ++next;
            } else {
                // A sentinel that a Pop on an empty queue must leave in place.
                Report out = Numbered(0xFFFFFFFF);
                queue.Pop(out.data());
                if (model.empty()) {
                    ASSERT_EQ(NumberOf(out), 0xFFFFFFFFu);
                } else {
                    ASSERT_EQ(NumberOf(out), model.front()) << "capacity " << capacity;
                    model.pop_front();
                }
            }
            ASSERT_EQ(queue.Count(), model.size());
        }
    }
}

TEST(MyFifoBuff, OddElementSizesStayWithinTheirSlots) {
    MyFifoBuff queue(3, 3);  // 9 bytes of storage, rounded up to 12
    const std::uint8_t a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {7, 8, 9};
    // The fourth byte, 0xEE, shows that Pop copies exactly three bytes.
    std::uint8_t out[4] = {0, 0, 0, 0xEE};
    // Three rounds of filling to capacity and draining reuse the same slots each time.
    for (int round = 0; round < 3; ++round) {
        queue.Push(a);
        queue.Push(b);
        queue.Push(c);
        for (const auto* expected : {a, b, c}) {
            queue.Pop(out);
            EXPECT_EQ(std::memcmp(out, expected, 3), 0);
            EXPECT_EQ(out[3], 0xEE);
        }
    }
}

TEST(MyFifoBuff, OneProducerOneConsumerKeepOrder) {
    MyFifoBuff queue(16, 65);
    constexpr std::uint32_t kTotal = 20000;
    std::thread producer([&] {
        for (std::uint32_t i = 0; i < kTotal;) {
            // The producer pushes only while Count is below 16, so no push is ever dropped; the
            // consumer pops only when Count is non-zero, and all 20000 must arrive in order.
            if (queue.Count() < 16) {  // only this thread fills it
                queue.Push(Numbered(i++).data());
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (std::uint32_t expected = 0; expected < kTotal;) {
        if (queue.Count() == 0) {
            std::this_thread::yield();
            continue;
        }
        Report out{};
        queue.Pop(out.data());
        ASSERT_EQ(NumberOf(out), expected++);
    }
    producer.join();
}

}  // namespace
