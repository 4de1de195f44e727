// The "kbdsim" backend against a simulator served on a socket: listing,
// opening, exchanging reports and losing the device, end to end.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <thread>

#include "Codes.h"
#include "DeviceHelpers.h"
#include "RunFolder.h"
#include "SocketServer.h"
#include "hid/Backends.h"
#include "hid/SocketMessages.h"

namespace kbdsim {
namespace {

using namespace test;

// Every test gets its own folder, simulator, socket server and installed backend. TearDown removes
// the backend first, then stops the server, then deletes the folder holding the socket.
class SocketBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_.emplace("kbdsim-test");
        path_ = dir_->String() + "/kbdsim.sock";
        sim_ = Simulator::Create();
        server_ = std::make_unique<SocketServer>(sim_, path_);
        std::string error;
        ASSERT_TRUE(server_->Start(error)) << error;
        hid::InstallBackend(hid::MakeSocketBackend(path_));
    }
    void TearDown() override {
        hid::RemoveAllBackends();
        server_.reset();
        dir_.reset();
    }

    // Held in an optional so SetUp can create the folder and TearDown can delete it at a set
    // point.
    std::optional<RunFolder> dir_;
    std::string path_;
    std::shared_ptr<Simulator> sim_;
    std::unique_ptr<SocketServer> server_;
};

TEST_F(SocketBackendTest, ListsOpensAndExchangesReports) {
    const auto paths = ListInterfaces();
    // The simulator lists three interfaces, and the third is interface 02 with vendor 0x0483 and
    // product 0x8601.
    ASSERT_EQ(paths.size(), 3u);
    EXPECT_EQ(paths[2].rfind("kbdsim#vid_0483&pid_8601&mi_02#", 0), 0u) << paths[2];
    auto device = hid::OpenInterface(paths[2]);
    ASSERT_TRUE(device);
    std::uint16_t vid = 0, pid = 0;
    ASSERT_TRUE(device->GetAttributes(vid, pid));
    EXPECT_EQ(vid, 0x0483);
    EXPECT_EQ(pid, 0x8601);

    EXPECT_EQ(WriteFrame(*device, ShortFrame(kb::GetVersion)), hid::IoStatus::Completed);
    // Without a config the version reply carries 1, 4, 1.
    EXPECT_EQ(NextFrame(*device), ShortFrame(1, 1, 4, 1));
    WriteFrame(*device, ShortFrame(kb::ReadTrigLayer, 0));
    const auto expected = sim_->WithModel([](KeyboardModel& m) { return m.Areas().trigLayers[0]; });
    std::vector<std::uint8_t> got;
    // The 2832-byte trigger layer arrives in 51 frames of code 13, and their payloads together
    // must equal layer 0.
    for (int i = 0; i < 51; ++i) {
        const Frame f = NextFrame(*device);
        ASSERT_EQ(f[0], 13);
        got.insert(got.end(), f.begin() + 8, f.begin() + 8 + f[1]);
    }
    EXPECT_TRUE(std::equal(got.begin(), got.end(), expected.begin(), expected.end()));
}

// Entering the boot loader makes the open keyboard handle fail reads and writes. Its old path no
// longer opens, and only one interface is listed, with product 0x8602.
TEST_F(SocketBackendTest, SwitchToTheBootLoaderIsSeenAsALostDevice) {
    auto keyboard = hid::OpenInterface(FindPath(kConfigIds));
    ASSERT_TRUE(keyboard);
    const std::string oldPath = FindPath(kConfigIds);
    EXPECT_EQ(WriteFrame(*keyboard, ShortFrame(kb::EnterBootLoader)), hid::IoStatus::Completed);
    Frame f{};
    EXPECT_EQ(ReadFrame(*keyboard, f), hid::IoStatus::Failed);
    EXPECT_EQ(WriteFrame(*keyboard, ShortFrame(1)), hid::IoStatus::Failed);

    EXPECT_FALSE(hid::OpenInterface(oldPath));
    const auto paths = ListInterfaces();
    ASSERT_EQ(paths.size(), 1u);
    auto boot = hid::OpenInterface(paths[0]);
    ASSERT_TRUE(boot);
    std::uint16_t vid = 0, pid = 0;
    ASSERT_TRUE(boot->GetAttributes(vid, pid));
    EXPECT_EQ(pid, 0x8602);
    WriteFrame(*boot, ShortFrame(bl::GetVersion));
    EXPECT_EQ(NextFrame(*boot), ShortFrame(3, 1, 1));
}

TEST_F(SocketBackendTest, FailedWritesAndWakeUps) {
    auto device = hid::OpenInterface(FindPath(kConfigIds));
    ASSERT_TRUE(device);
    std::uint8_t report[65] = {};
    AutoResetEvent wake;
    // The event is set before Read starts, so Read returns Interrupted at once instead of waiting
    // for a report.
    wake.Set();
    EXPECT_EQ(device->Read(report, wake), hid::IoStatus::Interrupted);

    sim_->SetFailWrites(true);
    EXPECT_EQ(WriteFrame(*device, ShortFrame(1)), hid::IoStatus::Failed);
    sim_->SetFailWrites(false);
    EXPECT_EQ(WriteFrame(*device, ShortFrame(1)), hid::IoStatus::Completed);
    EXPECT_EQ(NextFrame(*device)[0], 1);

    AutoResetEvent never;
    hid::IoStatus status = hid::IoStatus::Completed;
    // The reader waits on an event nobody sets, so only Close on the main thread can end its Read,
    // which must then report Failed.
    std::thread reader([&] { status = device->Read(report, never); });
    device->Close();
    reader.join();
    EXPECT_EQ(status, hid::IoStatus::Failed);
}

TEST_F(SocketBackendTest, StoppedSimulatorFailsOpenInterfacesAndListsNothing) {
    auto device = hid::OpenInterface(FindPath(kConfigIds));
    ASSERT_TRUE(device);
    server_->Stop();
    Frame f{};
    EXPECT_EQ(ReadFrame(*device, f), hid::IoStatus::Failed);
    std::vector<std::string> paths;
    // A stopped server means no keyboard: enumerating succeeds and returns an empty list, while
    // the open handle fails.
    EXPECT_TRUE(hid::EnumerateInterfaces(paths))
        << "no simulator is no keyboard, not a failed listing";
    EXPECT_TRUE(paths.empty());
}

TEST_F(SocketBackendTest, MalformedClientDoesNotDisturbTheServer) {
    const int fd = hid::sock::ConnectTo(path_);
    ASSERT_GE(fd, 0);
    // These bytes do not form a message the server accepts, so it hangs up on this client.
    const std::uint8_t garbage[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x01};
    ASSERT_EQ(send(fd, garbage, sizeof garbage, MSG_NOSIGNAL),
              static_cast<ssize_t>(sizeof garbage));
    hid::sock::Message m;
    const auto received = hid::sock::ReceiveMessage(fd, m, 5000);
    EXPECT_TRUE(received == hid::sock::Received::Closed || received == hid::sock::Received::Failed)
        << "the server hangs up on a message it cannot take";
    close(fd);

    // A path with the right prefix but an unknown ending does not open. The listing that follows
    // shows the server still serves other clients.
    EXPECT_FALSE(hid::OpenInterface("kbdsim#vid_0483&pid_8601&mi_02#nothing"));
    EXPECT_EQ(ListInterfaces().size(), 3u);
}

TEST(SocketBackendDefaultsTest, KbdsimSocketVariableAddsTheSimulator) {
    const RunFolder folder("kbdsim-env");
    const std::string path = folder.String() + "/s";
    auto sim = Simulator::Create();
    SocketServer server(sim, path);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    // The variable is read while InstallDefaultBackends runs; it is unset right after, yet the
    // simulator is still listed.
    setenv("KBDSIM_SOCKET", path.c_str(), 1);
    hid::InstallDefaultBackends();
    unsetenv("KBDSIM_SOCKET");
    EXPECT_FALSE(FindPath("kbdsim#vid_0483&pid_8601&mi_02#").empty());
    hid::RemoveAllBackends();
    server.Stop();
}

}  // namespace
}  // namespace kbdsim
