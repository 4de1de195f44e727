/*
 * Installs a fresh fake HID backend before each test and removes every backend after it, so no
 * test sees another's devices. RecordingWindow keeps each message the link posts as a Posted
 * triple and pumps the message loop until a condition holds. OpenLinkTest adds one simulated
 * keyboard, builds a MyRwHid on the window's handle with a given profile and opens it; at teardown
 * it stops reader and writer before the link is destroyed. Frame and Sent build a 64-byte command
 * frame and the report the keyboard should then receive.
 */
#pragma once
// A fake HID backend installed for each test, and a window that records the
// link's messages on the GUI thread.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "MyRwHid.h"
#include "hid/FakeHid.h"
#include "hid/Hid.h"
#include "win/MessageWindow.h"

// The defaulted == compares all three fields, so a test matches message, WParam and LParam
// exactly.
struct Posted {
    std::uint32_t Msg;
    WPARAM WParam;
    LPARAM LParam;
    bool operator==(const Posted&) const = default;
};

// Lets gtest print Posted values when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Posted& p) {
    return os << "{" << p.Msg << ", " << p.WParam << ", " << p.LParam << "}";
}

// Matching is exact, so each constant matches only messages whose parameters are the values listed
// here.
inline const Posted kClosed{WM_HID_CLOSED, 0, 0};
inline const Posted kReport{WM_HID_REPORT, 0, 0};
inline const Posted kDone{WM_HID_WRITE_STATUS, HID_WRITE_DONE, 0};
inline const Posted kError{WM_HID_WRITE_STATUS, HID_WRITE_ERROR, 0};
// Progress carries its count n in LParam.
inline Posted Progress(LPARAM n) {
    return {WM_HID_WRITE_STATUS, HID_WRITE_PROGRESS, n};
}

class RecordingWindow : public MessageWindow {
public:
    std::vector<Posted> received;
    std::function<void(const Posted&)> onMessage;

    // Runs on the window's thread for each message; the message is recorded before the optional
    // hook sees it.
    void Dispatch(TMessage& m) override {
        Posted p{m.Msg, m.WParam, m.LParam};
        received.push_back(p);
        if (onMessage) {
            onMessage(p);
        }
    }

    std::size_t CountOf(const Posted& p) const {
        std::size_t n = 0;
        for (const auto& r : received) {
            n += r == p ? 1 : 0;
        }
        return n;
    }

    // The condition is tested again after each WaitAndProcessMessages, so a condition that never
    // holds never returns.
    void PumpUntil(const std::function<bool()>& done) {
        while (!done()) {
            WaitAndProcessMessages();
        }
    }
    // Counts receipts since the window was made, so waiting for a second kReport needs times set
    // to 2.
    void PumpUntilReceived(const Posted& p, std::size_t times = 1) {
        PumpUntil([&] { return CountOf(p) >= times; });
    }
};

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        hid::RemoveAllBackends();
        fake = std::make_shared<hid::FakeHidBackend>();
        hid::InstallBackend(fake);
    }
    void TearDown() override { hid::RemoveAllBackends(); }

    // Each call adds another simulated interface with these same fixed identifiers; the returned
    // pointer scripts its reads and writes.
    std::shared_ptr<hid::FakeInterface> AddKeyboard() { return fake->Add(0x0483, 0x8601, 2); }

    // Byte 0 holds the command, byte 1 the tag, byte 63 the command XOR 0xFF, and the rest stay
    // zero; command 3 gives 0xFC at byte 63.
    static std::array<std::uint8_t, 64> Frame(std::uint8_t command, std::uint8_t tag = 0) {
        std::array<std::uint8_t, 64> f{};
        f[0] = command;
        f[1] = tag;
        f[63] = static_cast<std::uint8_t>(command ^ 0xFF);
        return f;
    }
    // Copies the frame one byte along, leaving byte 0 zero to match the report id 0 that Queue
    // passes.
    static hid::FakeReport Sent(std::uint8_t command, std::uint8_t tag = 0) {
        hid::FakeReport r{};
        auto f = Frame(command, tag);
        std::copy(f.begin(), f.end(), r.begin() + 1);
        return r;
    }

    std::shared_ptr<hid::FakeHidBackend> fake;
    RecordingWindow window;
};

// A link of the given profile to one simulated keyboard, stopped and deleted
// after the test.
class OpenLinkTest : public LinkTest {
protected:
    // A failing ASSERT_TRUE ends only this helper, not the calling test.
    void Open(const LinkProfile& profile) {
        keyboard = AddKeyboard();
        link = std::make_unique<MyRwHid>(window.Handle(), profile);
        ASSERT_TRUE(link->OpenDevice());
    }
    void Queue(std::uint8_t command, std::uint8_t tag = 0) {
        auto f = Frame(command, tag);
        link->QueueReport(0, f.data());
    }
    // The reader and writer are stopped before the link is reset, and the backends are removed
    // only after the link is gone.
    void TearDown() override {
        if (link) {
            link->StopReader();
            link->StopWriter();
            link.reset();
        }
        LinkTest::TearDown();
    }

    std::shared_ptr<hid::FakeInterface> keyboard;
    std::unique_ptr<MyRwHid> link;
};
