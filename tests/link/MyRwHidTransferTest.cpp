// Keyvane's link moving reports: the reader, the writer, lost devices.
#include <cstring>

#include "LinkFixture.h"

namespace {

using hid::FakeWrite;

class KeyvaneLinkTest : public OpenLinkTest {
protected:
    void Open() { OpenLinkTest::Open(KeyvaneLink); }
};

// The handler reads one report per kReport message. id starts at 0xEE so a read that left it
// untouched would fail the id checks, and r holds 65 bytes: the id at index 0, then the 64 data
// bytes at 1 to 64.
TEST_F(KeyvaneLinkTest, EachReportIsPostedAndReadInOrder) {
    Open();
    link->StartReader();
    std::vector<std::vector<std::uint8_t>> taken;
    window.onMessage = [&](const Posted& p) {
        if (p == kReport) {
            std::uint8_t id = 0xEE;
            std::uint8_t data[64];
            ASSERT_TRUE(link->ReadReport(&id, data));
            std::vector<std::uint8_t> r{id};
            r.insert(r.end(), data, data + 64);
            taken.push_back(r);
        }
    };
    keyboard->PushReport({0, 11, 56, 1});
    keyboard->PushReport({5, 12}, /*atOnce=*/true);  // delivered like a pending one
    keyboard->PushReport({0, 13});
    // Waits for three kReport messages. The handler has read one report at each, so taken holds
    // the three reports in the order they were pushed.
    window.PumpUntilReceived(kReport, 3);
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0][0], 0);
    EXPECT_EQ(taken[0][1], 11);
    EXPECT_EQ(taken[0][2], 56);
    EXPECT_EQ(taken[1][0], 5);  // the report id as the device gave it
    EXPECT_EQ(taken[1][1], 12);
    EXPECT_EQ(taken[2][1], 13);
    EXPECT_EQ(taken[2][64], 0);  // short replies come padded with zeros
}

// The MyRwHid here never opens a device. Filling id and all 64 data bytes with 0xA5 shows that a
// failed read leaves both outputs exactly as they were.
TEST_F(KeyvaneLinkTest, ReadReportOnAnEmptyQueueWritesNothing) {
    MyRwHid idle(window.Handle());
    std::uint8_t id = 0xA5;
    std::uint8_t data[64];
    std::memset(data, 0xA5, sizeof data);
    EXPECT_FALSE(idle.ReadReport(&id, data));
    EXPECT_EQ(id, 0xA5);
    for (std::uint8_t b : data) {
        ASSERT_EQ(b, 0xA5);
    }
}

// 2050 reports meet a receive queue that holds 2048, so the last two are dropped. Each report
// carries i as a low and high byte, so order can be checked on the way back: i = 300 is pushed as
// 44, 1 and read back as 44 | 1 << 8 = 300.
TEST_F(KeyvaneLinkTest, AFullReceiveQueueDropsAndPostsOnlyWhatCanStillBeRead) {
    Open();
    link->StartReader();
    for (int i = 0; i < 2050; ++i) {
        keyboard->PushReport({0, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8)});
    }
    keyboard->WaitForPendingRead();  // all 2050 went through the reader
    window.PumpUntilReceived(kReport, 2048);
    // Handles whatever is still posted after the 2048th kReport, so the count below would catch a
    // message posted for a dropped report.
    ProcessMessages();
    EXPECT_EQ(window.CountOf(kReport), 2048u);  // none for the two dropped
    std::uint8_t id = 0;
    std::uint8_t data[64];
    for (int i = 0; i < 2048; ++i) {
        ASSERT_TRUE(link->ReadReport(&id, data));
        ASSERT_EQ(data[0] | data[1] << 8, i);
    }
    // After exactly 2048 successful reads the queue is empty.
    EXPECT_FALSE(link->ReadReport(&id, data));
}

// All five reports are queued before the writer starts. The first write is held so that IsSending
// can be seen as 1 while the batch is in flight.
TEST_F(KeyvaneLinkTest, ABatchPostsProgressOneToNThenDone) {
    Open();
    for (std::uint8_t i = 0; i < 5; ++i) {
        Queue(20, i);
    }
    EXPECT_EQ(link->SendQueueCount(), 5u);
    keyboard->ScriptWrites({FakeWrite::Hold});
    link->StartWriter();
    keyboard->WaitForHeldWrite();
    EXPECT_EQ(link->IsSending(), 1);
    keyboard->ReleaseWrite();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(window.received, (std::vector<Posted>{Progress(1), Progress(2), Progress(3),
                                                    Progress(4), Progress(5), kDone}));
    EXPECT_EQ(link->IsSending(), 0);
    EXPECT_EQ(link->SendQueueCount(), 0u);
    auto written = keyboard->Written();
    ASSERT_EQ(written.size(), 5u);
    for (std::uint8_t i = 0; i < 5; ++i) {
        EXPECT_EQ(written[i], Sent(20, i));  // report id 0 first, then the frame
    }
    // Each of the five writes was issued with a timeout of -1.
    EXPECT_EQ(keyboard->WriteTimeouts(), std::vector<int>(5, -1));
}

// A writer started on an empty queue still runs once and posts kDone with no progress before it.
TEST_F(KeyvaneLinkTest, AnEmptyBatchOnlyPostsDone) {
    Open();
    link->StartWriter();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(window.received, std::vector<Posted>{kDone});
    EXPECT_EQ(link->IsSending(), 0);
}

// Without OpenDevice, QueueReport is refused and neither thread starts, so no message at all
// reaches the window.
TEST_F(KeyvaneLinkTest, NothingQueuesOrStartsWithoutADevice) {
    MyRwHid idle(window.Handle());
    auto f = Frame(1);
    idle.QueueReport(0, f.data());
    EXPECT_EQ(idle.SendQueueCount(), 0u);
    idle.StartWriter();
    idle.StartReader();
    EXPECT_EQ(idle.IsSending(), 0);
    ProcessMessages();
    EXPECT_TRUE(window.received.empty());
}

// Of 2049 queued reports, 2048 are accepted. The 2048th progress message sits at index 2047 of
// received.
TEST_F(KeyvaneLinkTest, AFullSendQueueDropsTheRest) {
    Open();
    for (int i = 0; i < 2049; ++i) {
        Queue(30, static_cast<std::uint8_t>(i));
    }
    EXPECT_EQ(link->SendQueueCount(), 2048u);
    link->StartWriter();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(keyboard->WrittenCount(), 2048u);
    EXPECT_EQ(window.received[2047], Progress(2048));
}

// A write that does not pend takes the device down: CLOSED, then ERROR, with
// the handle already released when either is handled.
class WriteThatDoesNotPend : public KeyvaneLinkTest,
                             public ::testing::WithParamInterface<FakeWrite> {};

// The script lets the first two writes complete and makes the third either fail or complete at
// once. That yields two progress messages, then kClosed and kError, with two of the five reports
// left queued. At both of those messages the handler records the release count, expecting 1 each
// time, and checks that IsSending is already 0.
TEST_P(WriteThatDoesNotPend, ClosesTheDeviceThenReportsTheError) {
    Open();
    keyboard->ScriptWrites({FakeWrite::Complete, FakeWrite::Complete, GetParam()});
    std::vector<int> releasesSeen;
    window.onMessage = [&](const Posted& p) {
        if (p == kClosed || p == kError) {
            releasesSeen.push_back(keyboard->Releases());
            EXPECT_EQ(link->IsSending(), 0);
        }
    };
    for (std::uint8_t i = 0; i < 5; ++i) {
        Queue(40, i);
    }
    link->StartWriter();
    window.PumpUntilReceived(kError);
    EXPECT_EQ(window.received, (std::vector<Posted>{Progress(1), Progress(2), kClosed, kError}));
    EXPECT_EQ(releasesSeen, (std::vector<int>{1, 1}));
    EXPECT_EQ(link->GetLinkState(), LINK_KEYBOARD);  // until the window clears it
    EXPECT_EQ(link->SendQueueCount(), 2u);           // the rest waits ...
    link->ClearDevice();
    EXPECT_EQ(link->GetLinkState(), LINK_NONE);
    EXPECT_EQ(link->SendQueueCount(), 0u);  // ... and goes with the lost device
    EXPECT_EQ(keyboard->Releases(), 1);
}

// Runs the test once for each non-pending outcome of the third write: Fail and CompleteAtOnce.
INSTANTIATE_TEST_SUITE_P(Outcomes, WriteThatDoesNotPend,
                         ::testing::Values(FakeWrite::Fail, FakeWrite::CompleteAtOnce));

// The first failure releases the device but leaves the link state naming it. A second batch is
// therefore accepted and fails again with its own kClosed and kError, while the release count
// stays at 1.
TEST_F(KeyvaneLinkTest, AWriterStartedBeforeTheWindowClearedTheDeviceFailsAgain) {
    Open();
    keyboard->ScriptWrites({FakeWrite::Fail});
    Queue(1);
    link->StartWriter();
    window.PumpUntilReceived(kError);
    Queue(2);  // still accepted: the state names the device until ClearDevice
    link->StartWriter();
    window.PumpUntilReceived(kError, 2);
    EXPECT_EQ(window.received, (std::vector<Posted>{kClosed, kError, kClosed, kError}));
    EXPECT_EQ(keyboard->Releases(), 1);
}

// Unplug fails the held write and the pending read at once. Each thread posts kClosed, but the
// window sees only one kError and the device is released once.
TEST_F(KeyvaneLinkTest, BothThreadsFindingTheDeviceLostReleaseItOnce) {
    Open();
    keyboard->SetDefaultWrite(FakeWrite::Hold);
    link->StartReader();
    Queue(1);
    Queue(2);
    link->StartWriter();
    keyboard->WaitForHeldWrite();
    keyboard->WaitForPendingRead();
    keyboard->Unplug();  // the pending read and the pending write both fail
    window.PumpUntil([&] { return window.CountOf(kClosed) == 2 && window.CountOf(kError) == 1; });
    EXPECT_EQ(keyboard->Releases(), 1);
    EXPECT_EQ(keyboard->WrittenCount(), 0u);
    EXPECT_EQ(window.CountOf(Progress(1)), 0u);

    link->ClearDevice();  // twice, as the window handles both messages
    link->ClearDevice();
    EXPECT_EQ(link->GetLinkState(), LINK_NONE);
    EXPECT_EQ(link->SendQueueCount(), 0u);
}

// On the first keyboard, write 1 completes and write 2 fails, and both the writer and the reader
// post kClosed. The second keyboard must receive only the report queued after its OpenDevice, not
// the two left over from the first batch.
TEST_F(KeyvaneLinkTest, AfterALostDeviceTheNextDeviceGetsOnlyNewReports) {
    Open();
    auto first = keyboard;
    first->ScriptWrites({FakeWrite::Complete, FakeWrite::Fail});
    link->StartReader();
    for (std::uint8_t i = 0; i < 4; ++i) {
        Queue(50, i);
    }
    link->StartWriter();
    window.PumpUntil([&] { return window.CountOf(kClosed) == 2; });  // writer and reader
    link->ClearDevice();
    first->Unplug();

    auto second = AddKeyboard();
    ASSERT_TRUE(link->OpenDevice());
    link->StartReader();  // waits for the old reader, which has ended
    Queue(1);             // the version request
    link->StartWriter();
    second->PushReport({0, 2});
    window.PumpUntil([&] { return window.CountOf(kDone) == 1 && window.CountOf(kReport) == 1; });
    EXPECT_EQ(second->Written(), std::vector<hid::FakeReport>{Sent(1)});
    std::uint8_t id = 0;
    std::uint8_t data[64];
    ASSERT_TRUE(link->ReadReport(&id, data));
    EXPECT_EQ(data[0], 2);
}

// Both threads are stopped while a read is pending. The report pushed afterwards produces no
// kReport, and destroying the link releases the device once.
TEST_F(KeyvaneLinkTest, StopReaderDuringAPendingReadPostsNothing) {
    Open();
    link->StartReader();
    keyboard->WaitForPendingRead();
    link->StopReader();
    link->StopWriter();
    keyboard->PushReport({0, 9});  // arrives too late to matter
    link.reset();                  // joins both threads
    ProcessMessages();
    EXPECT_TRUE(window.received.empty());
    EXPECT_EQ(keyboard->Releases(), 1);  // dropped with the link
}

// Stopping while the first write is held ends the batch with kDone alone. Neither queued report is
// counted as written.
TEST_F(KeyvaneLinkTest, StopWriterDuringAPendingWriteEndsWithDoneOnly) {
    Open();
    keyboard->SetDefaultWrite(FakeWrite::Hold);
    Queue(1);
    Queue(2);
    link->StartWriter();
    keyboard->WaitForHeldWrite();
    link->StopReader();
    link->StopWriter();
    window.PumpUntilReceived(kDone);
    link.reset();
    ProcessMessages();
    EXPECT_EQ(window.received, std::vector<Posted>{kDone});
    EXPECT_EQ(keyboard->WrittenCount(), 0u);
}

// Destroys the link while a read and a write are both pending. Neither kReport nor kClosed is
// posted.
TEST_F(KeyvaneLinkTest, DestroyingTheLinkWithBothThreadsWaitingIsSafe) {
    Open();
    keyboard->SetDefaultWrite(FakeWrite::Hold);
    link->StartReader();
    Queue(1);
    link->StartWriter();
    keyboard->WaitForHeldWrite();
    keyboard->WaitForPendingRead();
    link.reset();  // without StopReader / StopWriter
    ProcessMessages();
    EXPECT_EQ(window.CountOf(kReport), 0u);
    EXPECT_EQ(window.CountOf(kClosed), 0u);
}

// A batch started while the previous writer is stuck in a write for more
// than 500 ms is taken on by that writer: one writer, every report once, in
// order.
TEST_F(KeyvaneLinkTest, ABatchStartedBehindAStuckWriteIsHandedToTheRunningWriter) {
    Open();
    keyboard->ScriptWrites({FakeWrite::Hold});
    Queue(1);
    link->StartWriter();
    keyboard->WaitForHeldWrite();
    Queue(2);
    Queue(3);
    link->StartWriter();  // gives up after 500 ms and hands the batch over
    // The first writer is still held on report 1 and has taken over reports 2 and 3, so it is
    // still sending.
    EXPECT_EQ(link->IsSending(), 1);
    keyboard->ReleaseWrite();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(keyboard->Written(), (std::vector<hid::FakeReport>{Sent(1), Sent(2), Sent(3)}));
    EXPECT_EQ(window.received, (std::vector<Posted>{Progress(1), Progress(2), Progress(3), kDone}));
    EXPECT_EQ(link->IsSending(), 0);

    Queue(4);  // and the next batch gets a writer of its own again
    link->StartWriter();
    window.PumpUntilReceived(kDone, 2);
    EXPECT_EQ(keyboard->WrittenCount(), 4u);
}

// Report 2 is queued while the writer is held on report 1. It is written in the same batch, which
// ends with one kDone after Progress(2).
TEST_F(KeyvaneLinkTest, ReportsQueuedWhileTheWriterRunsGoOutWithTheBatch) {
    Open();
    keyboard->ScriptWrites({FakeWrite::Hold});
    Queue(1);
    link->StartWriter();
    keyboard->WaitForHeldWrite();
    Queue(2);  // an upload topping the queue up
    keyboard->ReleaseWrite();
    window.PumpUntilReceived(kDone);
    EXPECT_EQ(keyboard->Written(), (std::vector<hid::FakeReport>{Sent(1), Sent(2)}));
    EXPECT_EQ(window.received, (std::vector<Posted>{Progress(1), Progress(2), kDone}));
}

// One report arrives, then the read fails: the window sees kReport, then kClosed. The device is
// released once, and ClearDevice brings the state back to LINK_NONE.
TEST_F(KeyvaneLinkTest, AReadFailureClosesTheDeviceAndEndsTheReader) {
    Open();
    link->StartReader();
    keyboard->PushReport({0, 1});
    keyboard->PushReadFailure();
    window.PumpUntilReceived(kClosed);
    EXPECT_EQ(window.received, (std::vector<Posted>{kReport, kClosed}));
    EXPECT_EQ(keyboard->Releases(), 1);
    link->ClearDevice();
    EXPECT_EQ(link->GetLinkState(), LINK_NONE);
}

}  // namespace
