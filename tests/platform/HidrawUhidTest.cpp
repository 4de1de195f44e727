// The hidraw backend against a real kernel hidraw node, made with uhid.
// Needs /dev/uhid and the right to use it (root); skips itself otherwise.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/uhid.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstring>
#include <future>
#include <thread>

#include "hid/Backends.h"
#include "hid/HidrawEnumerate.h"
#include "win/Sync.h"

namespace {

// Vendor page, one 64-byte input and one 64-byte output report, no report ids.
const std::uint8_t kDescriptor[] = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00,
                                    0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x40, 0x09, 0x01,
                                    0x81, 0x02, 0x95, 0x40, 0x09, 0x01, 0x91, 0x02, 0xC0};

// Owns one /dev/uhid descriptor and drives a virtual HID device through it. Create registers the
// device, Input feeds it reports and NextEvent reads what the kernel sends back. A failed open
// leaves fd_ negative, and then only Available may be used.
class UhidKeyboard {
public:
    UhidKeyboard() : fd_(open("/dev/uhid", O_RDWR | O_CLOEXEC)) {}
    // Destroy is sent before close. The test also calls Destroy itself, so a second UHID_DESTROY
    // may go out here, and its result is discarded.
    ~UhidKeyboard() {
        if (fd_ >= 0) {
            Destroy();
            close(fd_);
        }
    }
    bool Available() const { return fd_ >= 0; }

    bool Create() {
        uhid_event ev{};
        ev.type = UHID_CREATE2;
        // The vendor and product ids set here must match the "#vid_0483&pid_8601#" text that the
        // test searches for in the enumerated paths.
        std::strcpy(reinterpret_cast<char*>(ev.u.create2.name), "keyvane uhid test keyboard");
        ev.u.create2.rd_size = sizeof kDescriptor;
        ev.u.create2.bus = BUS_USB;
        ev.u.create2.vendor = 0x0483;
        ev.u.create2.product = 0x8601;
        std::memcpy(ev.u.create2.rd_data, kDescriptor, sizeof kDescriptor);
        // Waiting for UHID_START keeps the test from searching for the node before the kernel has
        // started the device. A short write, or no start within 5 s, gives false.
        return write(fd_, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev) &&
               NextEvent(UHID_START, ev);
    }
    void Destroy() {
        uhid_event ev{};
        ev.type = UHID_DESTROY;
        [[maybe_unused]] ssize_t n = write(fd_, &ev, sizeof ev);
    }
    // The size must fit in ev.u.input2.data, because it is copied without a check and narrowed to
    // 16 bits.
    bool Input(const std::uint8_t* data, std::size_t size) {
        uhid_event ev{};
        ev.type = UHID_INPUT2;
        ev.u.input2.size = static_cast<std::uint16_t>(size);
        std::memcpy(ev.u.input2.data, data, size);
        return write(fd_, &ev, sizeof ev) == static_cast<ssize_t>(sizeof ev);
    }
    // The next event of `type`, skipping others; false after 5 s without it.
    bool NextEvent(std::uint32_t type, uhid_event& ev) {
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            // A timeout (0) and an error (-1) both give up.
            if (poll(&p, 1, 5000) <= 0) {
                return false;
            }
            // A read of 0 bytes or an error ends the wait as a failure rather than looping again.
            if (read(fd_, &ev, sizeof ev) <= 0) {
                return false;
            }
            if (ev.type == type) {
                return true;
            }
        }
    }

private:
    int fd_;
};

TEST(HidrawUhid, ListsOpensReadsAndWritesARealNode) {
    UhidKeyboard keyboard;
    if (!keyboard.Available()) {
        GTEST_SKIP() << "/dev/uhid is not available here";
    }
    ASSERT_TRUE(keyboard.Create());

    // The node appears shortly after the device starts.
    auto backend = hid::MakeHidrawBackend();
    std::string path;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Enumerate runs again every 20 ms for at most 5 s, until a matching node turns up that this
    // process can open.
    while (path.empty() && std::chrono::steady_clock::now() < giveUp) {
        std::vector<std::string> paths;
        ASSERT_TRUE(backend->Enumerate(paths));
        for (const auto& p : paths) {
            // The text after the last '#' is used as a file path. The access check skips a node
            // that is listed but cannot yet be opened for both reading and writing.
            if (p.find("#vid_0483&pid_8601#") != std::string::npos &&
                access(p.substr(p.rfind('#') + 1).c_str(), R_OK | W_OK) == 0) {
                path = p;  // a virtual device has no USB interface number
            }
        }
        if (path.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ASSERT_FALSE(path.empty()) << "no hidraw node for the uhid device";

    auto device = backend->Open(path);
    ASSERT_NE(device, nullptr);
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    ASSERT_TRUE(device->GetAttributes(vendorId, productId));
    EXPECT_EQ(vendorId, 0x0483);
    EXPECT_EQ(productId, 0x8601);

    AutoResetEvent wake;
    std::array<std::uint8_t, 64> frame{};
    // The first and last bytes are marked so that the checks below prove the whole 64-byte report
    // arrived, moved up by one place.
    frame[0] = 0x02;
    frame[63] = 0x7F;
    ASSERT_TRUE(keyboard.Input(frame.data(), frame.size()));
    std::array<std::uint8_t, hid::kReportSize> report{};
    // Filling the buffer with 0xCC means report[0] == 0 can only come from the backend writing the
    // id byte. Report data then sits at 1..64, so frame[0] lands in report[1] and frame[63] in
    // report[64].
    report.fill(0xCC);
    ASSERT_EQ(device->Read(report.data(), wake), hid::IoStatus::Completed);
    EXPECT_EQ(report[0], 0);  // no report ids: id 0 in front
    EXPECT_EQ(report[1], 0x02);
    EXPECT_EQ(report[64], 0x7F);

    std::array<std::uint8_t, hid::kReportSize> out{};
    out[1] = 0x01;
    out[64] = 0x55;
    auto written =
        std::async(std::launch::async, [&] { return device->Write(out.data(), wake, 1000); });
    uhid_event ev{};
    ASSERT_TRUE(keyboard.NextEvent(UHID_OUTPUT, ev));
    EXPECT_EQ(written.get(), hid::IoStatus::Completed);
    // The event may or may not carry an id byte in front, so the checks count from the end. The
    // last 64 bytes are the report: out[1] is at size-64 and out[64] is at size-1.
    ASSERT_GE(ev.u.output.size, 64);
    EXPECT_EQ(ev.u.output.data[ev.u.output.size - 64], 0x01);
    EXPECT_EQ(ev.u.output.data[ev.u.output.size - 1], 0x55);

    // Unplugged while a read waits: the read fails.
    auto pending =
        std::async(std::launch::async, [&] { return device->Read(report.data(), wake); });
    // Destroy runs while the async Read may already be waiting. That read must then return Failed
    // rather than hang.
    keyboard.Destroy();
    EXPECT_EQ(pending.get(), hid::IoStatus::Failed);
    device->Close();
}

}  // namespace
