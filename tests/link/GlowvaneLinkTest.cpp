// Glowvane's variant of the link: keyboard only, a 30 ms limit per write, a
// failed write goes on, lost devices are left to the reader.
#include "LinkFixture.h"

namespace {

using hid::FakeWrite;

// Every test opens its link with the GlowvaneLink profile against the single keyboard that
// OpenLinkTest adds.
class GlowvaneLinkTest : public OpenLinkTest {
protected:
    void Open() { OpenLinkTest::Open(GlowvaneLink); }
};

// The second write fails, yet reports 3, 4 and 5 still reach the keyboard in order; no progress
// messages appear, the handle is never released and the link stays LINK_KEYBOARD.
TEST_F(GlowvaneLinkTest, FailedWritesAreReportedEachAndTheBatchGoesOn) {
    Open();
    keyboard->ScriptWrites({FakeWrite::Complete, FakeWrite::Fail, FakeWrite::Complete,
                            FakeWrite::CompleteAtOnce, FakeWrite::Complete});
    for (std::uint8_t i = 1; i <= 5; ++i) {
        Queue(i);
    }
    link->StartWriter();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(window.received, (std::vector<Posted>{kError, kError, kDone}));
    EXPECT_EQ(keyboard->Written(),
              (std::vector<hid::FakeReport>{Sent(1), Sent(3), Sent(4), Sent(5)}));
    EXPECT_EQ(keyboard->Releases(), 0);
    EXPECT_EQ(link->GetLinkState(), LINK_KEYBOARD);
}

// Only the first scripted write is held; both writes show a 30 ms timeout, and the abandoned first
// report is not counted as written.
TEST_F(GlowvaneLinkTest, EachWriteWaitsAtMost30Milliseconds) {
    Open();
    keyboard->ScriptWrites({FakeWrite::Hold});  // never completes
    Queue(1);
    Queue(2);
    link->StartWriter();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(keyboard->WriteTimeouts(), (std::vector<int>{30, 30}));
    EXPECT_EQ(window.received, std::vector<Posted>{kDone});  // no progress, no error
    EXPECT_EQ(keyboard->Written(), std::vector<hid::FakeReport>{Sent(2)});
}

// With nothing queued, the writer posts a single kDone and nothing else.
TEST_F(GlowvaneLinkTest, AnEmptyBatchOnlyPostsDone) {
    Open();
    link->StartWriter();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(window.received, std::vector<Posted>{kDone});
}

// A report and then a read failure give kReport and kClosed, but the handle stays open in
// LINK_KEYBOARD; only ClearDevice moves the state to LINK_NONE and releases it.
TEST_F(GlowvaneLinkTest, AReadFailureLeavesTheHandleOpenUntilClearDevice) {
    Open();
    link->StartReader();
    keyboard->PushReport({0, 7});
    keyboard->PushReadFailure();
    window.PumpUntilReceived(kClosed);
    EXPECT_EQ(window.received, (std::vector<Posted>{kReport, kClosed}));
    EXPECT_EQ(keyboard->Releases(), 0);
    EXPECT_EQ(link->GetLinkState(), LINK_KEYBOARD);
    link->ClearDevice();
    EXPECT_EQ(link->GetLinkState(), LINK_NONE);
    EXPECT_EQ(keyboard->Releases(), 1);  // released once nothing uses it
}

// Each report is queued and followed by its own StartWriter while the reader runs; once all twenty
// are written and nothing is sending, they must appear in queue order.
TEST_F(GlowvaneLinkTest, ABandStreamWithAWriterPerReport) {
    Open();
    link->StartReader();
    for (std::uint8_t i = 1; i <= 20; ++i) {
        Queue(i);
        link->StartWriter();
    }
    window.PumpUntil([&] { return keyboard->WrittenCount() == 20 && link->IsSending() == 0; });
    auto written = keyboard->Written();
    for (std::uint8_t i = 1; i <= 20; ++i) {
        EXPECT_EQ(written[i - 1], Sent(i));
    }
}

// The same link object is cleared, given a newly plugged keyboard and reopened; the fresh reader
// delivers that keyboard's report, whose byte after the id 0 comes out as data[0].
TEST_F(GlowvaneLinkTest, ANewConnectionReplacesTheReaderOfTheLostOne) {
    Open();
    link->StartReader();
    keyboard->PushReadFailure();
    window.PumpUntilReceived(kClosed);
    link->ClearDevice();
    keyboard->Unplug();
    auto again = AddKeyboard();
    ASSERT_TRUE(link->OpenDevice());
    link->StartReader();
    again->PushReport({0, 42});
    window.PumpUntilReceived(kReport, 1);
    std::uint8_t id = 0;
    std::uint8_t data[64];
    ASSERT_TRUE(link->ReadReport(&id, data));
    EXPECT_EQ(data[0], 42);
}

}  // namespace
