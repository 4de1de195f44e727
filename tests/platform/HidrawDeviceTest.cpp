// The hidraw device's reads and writes, over a SOCK_SEQPACKET socket pair
// standing in for the node: like hidraw it keeps report boundaries and can
// be made to block a write. The kernel node itself needs a real device.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <future>
#include <thread>
#include <vector>

#include "hid/HidrawDevice.h"
#include "win/Sync.h"

namespace {

using hid::IoStatus;
using Report = std::array<std::uint8_t, hid::kReportSize>;

// The device owns fds[0] and the test keeps fds[1] as peer. The socket is nonblocking, so the
// peer's reads and writes return EAGAIN instead of waiting.
class HidrawDeviceTest : public ::testing::Test {
protected:
    void Make(bool numbered, bool fillSendBuffer = false) {
        int fds[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
        peer = fds[1];
        // Writes 65-byte messages from the device's end until write stops returning a positive
        // count. The peer's receive buffer is then full, so the device's next writes block until
        // the peer drains it. Each filler starts with 0xEE and is otherwise zero, which is how
        // Receive recognises it.
        if (fillSendBuffer) {
            const std::uint8_t junk[65] = {0xEE};
            while (write(fds[0], junk, sizeof junk) > 0) {
            }
        }
        device = std::make_unique<hid::HidrawDevice>(fds[0], numbered);
    }
    // Destroys the device before closing peer, so the device's end is released while the peer is
    // still open.
    void TearDown() override {
        device.reset();
        if (peer >= 0) {
            close(peer);
        }
    }
    void Send(std::vector<std::uint8_t> bytes) {
        ASSERT_EQ(write(peer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // The next message the device wrote (skipping the filler), waiting for it.
    std::vector<std::uint8_t> Receive(bool skipFiller = true) {
        // On EAGAIN, polls without a time limit and tries again. A closed end or any other error
        // returns an empty vector.
        for (;;) {
            std::uint8_t buffer[256];
            ssize_t n = recv(peer, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EAGAIN) {
                pollfd p{peer, POLLIN, 0};
                poll(&p, 1, -1);
                continue;
            }
            if (n <= 0) {
                return {};
            }
            if (skipFiller && buffer[0] == 0xEE) {
                continue;
            }
            return std::vector<std::uint8_t>(buffer, buffer + n);
        }
    }
    // True once the device's end of the pair is closed (false if it stays
    // open for seconds: a failure, not a wait the test relies on).
    bool PeerSeesEnd() {
        // recv returning 0 means the device's end is closed. Filler or report data still queued is
        // read and thrown away until then, and five silent seconds return false.
        for (;;) {
            pollfd p{peer, POLLIN, 0};
            if (poll(&p, 1, 5000) == 0) {
                return false;
            }
            std::uint8_t buffer[256];
            const ssize_t n = recv(peer, buffer, sizeof buffer, 0);
            if (n == 0) {
                return true;
            }
            if (n < 0 && errno != EAGAIN) {
                return false;
            }
        }
    }

    std::unique_ptr<hid::HidrawDevice> device;
    int peer = -1;
    // The event handed to every Read and Write. Setting it interrupts a pending call.
    AutoResetEvent wake;
};

// Three messages: bytes 1 to 64, two bytes, and 100 bytes of 0x77. Unnumbered reads put id 0 at
// r[0], so the first gives r[1] = 1 and r[64] = 64, the second is padded with zeros from r[3], and
// the third is cut to 64 data bytes. Filling r with 0xCC before each read shows that the padding
// is written, not left over.
TEST_F(HidrawDeviceTest, ReportsWithoutIdsGetIdZeroFirstAndArePaddedOrCut) {
    Make(false);
    std::vector<std::uint8_t> full(64);
    for (int i = 0; i < 64; ++i) {
        full[i] = static_cast<std::uint8_t>(i + 1);
    }
    Send(full);
    Send({0x0B, 0x38});
    Send(std::vector<std::uint8_t>(100, 0x77));
    Report r;
    r.fill(0xCC);
    ASSERT_EQ(device->Read(r.data(), wake), IoStatus::Completed);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 1);
    EXPECT_EQ(r[64], 64);
    r.fill(0xCC);
    ASSERT_EQ(device->Read(r.data(), wake), IoStatus::Completed);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[1], 0x0B);
    EXPECT_EQ(r[2], 0x38);
    EXPECT_EQ(r[3], 0);
    EXPECT_EQ(r[64], 0);
    ASSERT_EQ(device->Read(r.data(), wake), IoStatus::Completed);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[64], 0x77);
}

// With numbered reports the first byte sent is the id itself: r[0] is 5 and the data follows,
// padded with zeros.
TEST_F(HidrawDeviceTest, NumberedReportsKeepTheirId) {
    Make(true);
    Send({0x05, 0x10, 0x20});
    Report r;
    r.fill(0xCC);
    ASSERT_EQ(device->Read(r.data(), wake), IoStatus::Completed);
    EXPECT_EQ(r[0], 0x05);
    EXPECT_EQ(r[1], 0x10);
    EXPECT_EQ(r[3], 0);
}

// Setting wake ends the pending read with Interrupted. TryConsume returning false shows the read
// took the signal, and a report sent afterwards is still read whole.
TEST_F(HidrawDeviceTest, TheWakeEventInterruptsAPendingReadWithoutLosingAReport) {
    Make(false);
    Report r{};
    auto pending = std::async(std::launch::async, [&] { return device->Read(r.data(), wake); });
    wake.Set();
    EXPECT_EQ(pending.get(), IoStatus::Interrupted);
    EXPECT_FALSE(wake.TryConsume());  // the signal was taken
    Send({0x42});
    ASSERT_EQ(device->Read(r.data(), wake), IoStatus::Completed);
    EXPECT_EQ(r[1], 0x42);
}

// Closing twice is allowed. It fails the pending read, the peer sees the end once, and later
// reads, writes and attribute queries all fail.
TEST_F(HidrawDeviceTest, CloseFailsAPendingReadAndReleasesTheNodeOnce) {
    Make(false);
    Report r{};
    auto pending = std::async(std::launch::async, [&] { return device->Read(r.data(), wake); });
    device->Close();
    device->Close();
    EXPECT_EQ(pending.get(), IoStatus::Failed);
    EXPECT_TRUE(PeerSeesEnd());
    EXPECT_EQ(device->Read(r.data(), wake), IoStatus::Failed);
    std::uint16_t v = 0;
    std::uint16_t p = 0;
    EXPECT_FALSE(device->GetAttributes(v, p));
    EXPECT_EQ(device->Write(r.data(), wake, -1), IoStatus::Failed);
}

// Closing the peer stands in for unplugging and turns the pending read into Failed.
TEST_F(HidrawDeviceTest, AnUnpluggedNodeFailsTheRead) {
    Make(false);
    Report r{};
    auto pending = std::async(std::launch::async, [&] { return device->Read(r.data(), wake); });
    close(peer);
    peer = -1;
    EXPECT_EQ(pending.get(), IoStatus::Failed);
}

// The report goes out as all 65 bytes of the buffer, with the report id byte first.
TEST_F(HidrawDeviceTest, AWriteGoesOutWithTheReportIdFirstAndPendsFirst) {
    Make(false);
    Report r{};
    r[0] = 0;
    r[1] = 0x3C;
    r[64] = 0x99;
    EXPECT_EQ(device->Write(r.data(), wake, -1), IoStatus::Completed);
    auto sent = Receive();
    ASSERT_EQ(sent.size(), 65u);
    EXPECT_EQ(sent[0], 0);
    EXPECT_EQ(sent[1], 0x3C);
    EXPECT_EQ(sent[64], 0x99);
}

// With the buffer full, the first write times out after 20 ms but stays in flight. Changing the
// caller's buffer afterwards does not change what is sent, because the peer still receives 1. The
// second write also times out and never goes out, since the peer sees 1 and then 3.
TEST_F(HidrawDeviceTest, AWriteThatCannotFinishTimesOutAndGoesOutLater) {
    Make(false, /*fillSendBuffer=*/true);  // the endpoint takes nothing for now
    Report first{};
    first[1] = 1;
    Report second{};
    second[1] = 2;
    Report third{};
    third[1] = 3;
    EXPECT_EQ(device->Write(first.data(), wake, 20), IoStatus::TimedOut);  // still in flight
    first[1] = 0x55;  // the caller's buffer is free again
    EXPECT_EQ(device->Write(second.data(), wake, 20), IoStatus::TimedOut);  // could not start
    auto last =
        std::async(std::launch::async, [&] { return device->Write(third.data(), wake, -1); });
    EXPECT_EQ(Receive()[1], 1);  // draining lets the first one through, as it was
    EXPECT_EQ(Receive()[1], 3);
    EXPECT_EQ(last.get(), IoStatus::Completed);
}

// A pending write is ended first by wake, giving Interrupted, and then by Close, giving Failed.
// After the device is destroyed, the peer sees its end closed.
TEST_F(HidrawDeviceTest, APendingWriteEndsOnTheWakeEventOrOnClose) {
    Make(false, /*fillSendBuffer=*/true);
    Report r{};
    auto pending =
        std::async(std::launch::async, [&] { return device->Write(r.data(), wake, -1); });
    wake.Set();
    EXPECT_EQ(pending.get(), IoStatus::Interrupted);
    pending = std::async(std::launch::async, [&] { return device->Write(r.data(), wake, -1); });
    device->Close();  // fails the wait, and the write still in flight
    EXPECT_EQ(pending.get(), IoStatus::Failed);
    device.reset();
    EXPECT_TRUE(PeerSeesEnd());
}

// A signal set before the call makes the write return Interrupted and is consumed by it. The next
// write therefore completes and sends 65 bytes.
TEST_F(HidrawDeviceTest, AWakeSignalAlreadySetStopsAWriteBeforeItStarts) {
    Make(false);
    Report r{};
    wake.Set();
    EXPECT_EQ(device->Write(r.data(), wake, -1), IoStatus::Interrupted);
    EXPECT_EQ(device->Write(r.data(), wake, -1), IoStatus::Completed);
    EXPECT_EQ(Receive().size(), 65u);
}

TEST_F(HidrawDeviceTest, ASocketHasNoHidAttributes) {
    Make(false);
    std::uint16_t v = 0;
    std::uint16_t p = 0;
    EXPECT_FALSE(device->GetAttributes(v, p));  // the ioctl is for hidraw nodes only
}

}  // namespace
