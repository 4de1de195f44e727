// The simulated keyboard through the in-process backend: what the listing
// shows, how open interfaces behave across mode changes, faults, trace and
// pace.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "Codes.h"
#include "DeviceHelpers.h"
#include "LocalBackend.h"
#include "ModelHelpers.h"
#include "RunFolder.h"

namespace kbdsim {
namespace {

using namespace test;

// Each test gets a fresh simulator and backend. TearDown removes all backends so no interfaces
// from one test appear in the next test's listing.
class LocalBackendTest : public ::testing::Test {
protected:
    // A test may call Start again after RemoveAllBackends to run with a different SimConfig, as
    // the trace test does.
    void Start(const SimConfig& config = SimConfig{}) {
        sim_ = Simulator::Create(config);
        backend_ = std::make_shared<LocalBackend>(sim_);
        hid::InstallBackend(backend_);
    }
    void SetUp() override { Start(); }
    void TearDown() override { hid::RemoveAllBackends(); }

    // When no path matches, the EXPECT fails but OpenInterface is still called with the empty
    // path.
    std::shared_ptr<hid::Device> OpenConfig() {
        const std::string path = FindPath(kConfigIds);
        EXPECT_FALSE(path.empty());
        return hid::OpenInterface(path);
    }

    // Writes each chunk of a block.
    void Upload(hid::Device& d, std::uint8_t code, const std::vector<std::uint8_t>& data) {
        std::vector<Frame> chunks;
        AppendBlock(code, 0, data, chunks);
        for (const Frame& c : chunks) {
            ASSERT_EQ(WriteFrame(d, c), hid::IoStatus::Completed);
        }
    }

    std::shared_ptr<Simulator> sim_;
    std::shared_ptr<LocalBackend> backend_;
};

TEST_F(LocalBackendTest, KeyboardShowsThreeInterfacesAndAnswersOnTheThird) {
    const auto paths = ListInterfaces();
    ASSERT_EQ(paths.size(), 3u);
    for (int mi = 0; mi < 3; ++mi) {
        // rfind with position 0 only matches at the start, so this checks that each path begins
        // with the backend prefix and its interface number.
        EXPECT_EQ(paths[static_cast<std::size_t>(mi)].rfind(
                      "kbdsim-local#vid_0483&pid_8601&mi_0" + std::to_string(mi) + "#", 0),
                  0u)
            << paths[static_cast<std::size_t>(mi)];
    }
    auto device = hid::OpenInterface(paths[2]);
    ASSERT_TRUE(device);
    std::uint16_t vid = 0, pid = 0;
    ASSERT_TRUE(device->GetAttributes(vid, pid));
    EXPECT_EQ(vid, 0x0483);
    EXPECT_EQ(pid, 0x8601);
    EXPECT_EQ(WriteFrame(*device, ShortFrame(kb::GetVersion)), hid::IoStatus::Completed);
    EXPECT_EQ(NextFrame(*device), ShortFrame(1, 1, 4, 1));
}

// Two handles to the same configuration interface both see the reply, so one handle's read doesn't
// take the reply from the other.
TEST_F(LocalBackendTest, EveryOpenConfigurationInterfaceGetsEveryReply) {
    auto a = OpenConfig();
    auto b = OpenConfig();
    auto keys = hid::OpenInterface(FindPath("mi_00"));
    ASSERT_TRUE(a && b && keys);
    WriteFrame(*a, ShortFrame(kb::ReadLayerState));
    EXPECT_EQ(NextFrame(*a)[0], 21);
    EXPECT_EQ(NextFrame(*b)[0], 21);
    // The keyboard interface answers nothing; its read waits until woken.
    std::uint8_t report[65];
    AutoResetEvent wake;
    // The event is set before the read, so the read on an interface that never answers returns
    // Interrupted instead of waiting forever.
    wake.Set();
    EXPECT_EQ(keys->Read(report, wake), hid::IoStatus::Interrupted);
    EXPECT_EQ(keys->Write(report, wake, -1), hid::IoStatus::Completed);
}

TEST_F(LocalBackendTest, ReadWaitsUntilWokenOrClosed) {
    auto device = OpenConfig();
    std::uint8_t report[65];
    AutoResetEvent wake;
    // The test expects Interrupted whether the thread sets the event before the read starts or
    // while it waits.
    std::thread waker([&] { wake.Set(); });
    EXPECT_EQ(device->Read(report, wake), hid::IoStatus::Interrupted);
    waker.join();

    AutoResetEvent never;
    hid::IoStatus status = hid::IoStatus::Completed;
    // This event is never set, so only Close can end the read, and the read must then fail.
    std::thread reader([&] { status = device->Read(report, never); });
    device->Close();
    reader.join();
    EXPECT_EQ(status, hid::IoStatus::Failed);
    EXPECT_EQ(WriteFrame(*device, ShortFrame(1)), hid::IoStatus::Failed);
    // A write after Close fails instead of reaching the model.
    device->Close();  // a second close is harmless
}

TEST_F(LocalBackendTest, BootLoaderRoundTripReplacesTheInterfaces) {
    auto keyboard = OpenConfig();
    auto keys = hid::OpenInterface(FindPath("mi_00"));
    const std::string oldPath = FindPath(kConfigIds);
    AutoResetEvent never;
    hid::IoStatus pending = hid::IoStatus::Completed;
    std::uint8_t report[65];
    // A read left pending on the keyboard interface across the mode change.
    std::thread waiting([&] { pending = keys->Read(report, never); });

    // Entering the boot loader makes every handle to the old interfaces fail, both for reads and
    // writes.
    EXPECT_EQ(WriteFrame(*keyboard, ShortFrame(kb::EnterBootLoader)), hid::IoStatus::Completed);
    Frame f{};
    EXPECT_EQ(ReadFrame(*keyboard, f), hid::IoStatus::Failed);
    EXPECT_EQ(WriteFrame(*keyboard, ShortFrame(kb::GetVersion)), hid::IoStatus::Failed);
    waiting.join();
    EXPECT_EQ(pending, hid::IoStatus::Failed) << "a read pending on the old interface fails";

    const auto paths = ListInterfaces();
    // In boot loader mode only one interface is listed, with the boot loader ids.
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].rfind("kbdsim-local#vid_0483&pid_8602#", 0), 0u) << paths[0];
    EXPECT_FALSE(hid::OpenInterface(oldPath));

    auto boot = hid::OpenInterface(paths[0]);
    ASSERT_TRUE(boot);
    WriteFrame(*boot, ShortFrame(bl::GetVersion));
    EXPECT_EQ(NextFrame(*boot), ShortFrame(3, 1, 1));
    // Same layout as a firmware header: magic in bytes 0 and 1, boot loader version 1 at byte 3,
    // and a length of 300 at byte 6.
    std::vector<std::uint8_t> header(14, 0);
    header[0] = 0x82;
    header[1] = 0x81;
    header[3] = 1;
    PutU32(&header[6], 300);
    Upload(*boot, bl::FwHeader, header);
    const auto payload = Pattern(300, 5);
    Upload(*boot, bl::FwData, payload);
    // Replies are read only after both uploads: the header status comes first. The 300 bytes make
    // six chunks, fewer than 16, so only the final progress reply follows, with position equal to
    // total, and then the written status.
    EXPECT_EQ(NextFrame(*boot), ShortFrame(bl::StatusHeaderAccepted));
    const Frame progress = NextFrame(*boot);
    EXPECT_EQ(progress[0], bl::Progress);
    EXPECT_EQ(GetU32(&progress[1]), GetU32(&progress[5]));
    EXPECT_EQ(NextFrame(*boot), ShortFrame(bl::StatusFirmwareWritten));
    EXPECT_EQ(sim_->WithModel([](KeyboardModel& m) { return m.GetBootLoader().Firmware(); }),
              payload);

    EXPECT_EQ(WriteFrame(*boot, ShortFrame(bl::StartFirmware)), hid::IoStatus::Completed);
    // Starting the firmware drops the boot loader interface, so its pending read fails.
    EXPECT_EQ(ReadFrame(*boot, f), hid::IoStatus::Failed);
    const auto back = ListInterfaces();
    ASSERT_EQ(back.size(), 3u);
    // The keyboard's interfaces come back under new paths, so a stored path can't reach the new
    // device.
    EXPECT_NE(back[2], oldPath) << "the keyboard comes back as a new device";
    auto again = hid::OpenInterface(back[2]);
    WriteFrame(*again, ShortFrame(kb::GetVersion));
    EXPECT_EQ(NextFrame(*again)[0], 1);
}

TEST_F(LocalBackendTest, ModeChangedFromTheApiTakesEffectOnUsb) {
    auto keyboard = OpenConfig();
    // A mode change made straight on the model, not over USB, still fails the open handle and
    // lists the boot loader.
    sim_->WithModel([](KeyboardModel& m) { m.SetMode(Mode::BootLoader); });
    Frame f{};
    EXPECT_EQ(ReadFrame(*keyboard, f), hid::IoStatus::Failed);
    EXPECT_FALSE(FindPath(kBootLoaderIds).empty());
}

TEST_F(LocalBackendTest, UnplugAfterReportsCutsAReplyShort) {
    // Reports are counted in both directions: the request is the first, so the unplug comes after
    // four reply chunks.
    sim_->SetUnplugAfter(5);  // the request and four chunks of the reply
    auto device = OpenConfig();
    WriteFrame(*device, ShortFrame(kb::ReadFnLayer, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NextFrame(*device)[0], 11);
    }
    Frame f{};
    EXPECT_EQ(ReadFrame(*device, f), hid::IoStatus::Failed);
    EXPECT_TRUE(ListInterfaces().empty());
    EXPECT_FALSE(sim_->Present());

    // After Replug the keyboard is listed again and answers on a new handle.
    sim_->Replug();
    auto again = OpenConfig();
    ASSERT_TRUE(again);
    WriteFrame(*again, ShortFrame(kb::ReadLayerState));
    EXPECT_EQ(NextFrame(*again)[0], 21);
}

TEST_F(LocalBackendTest, ReplugAfterDelayBringsTheKeyboardBack) {
    // A delay of zero brings the keyboard back at once after Unplug, but the write on the old
    // handle still fails.
    sim_->SetReplugDelay(0);
    auto device = OpenConfig();
    sim_->Unplug();
    EXPECT_EQ(WriteFrame(*device, ShortFrame(1)), hid::IoStatus::Failed);
    EXPECT_EQ(ListInterfaces().size(), 3u);

    // With an hour's delay the keyboard stays absent for the rest of the test.
    sim_->SetReplugDelay(3600 * 1000);
    sim_->Unplug();
    EXPECT_TRUE(ListInterfaces().empty());
}

TEST_F(LocalBackendTest, FailedWritesLeaveTheKeyboardListed) {
    // A failed write doesn't unplug the keyboard; writes succeed again once the fault is cleared.
    sim_->SetFailWrites(true);
    auto device = OpenConfig();
    EXPECT_EQ(WriteFrame(*device, ShortFrame(1)), hid::IoStatus::Failed);
    EXPECT_EQ(ListInterfaces().size(), 3u);
    sim_->SetFailWrites(false);
    EXPECT_EQ(WriteFrame(*device, ShortFrame(1)), hid::IoStatus::Completed);
}

TEST_F(LocalBackendTest, DroppedAndTruncatedReplies) {
    auto device = OpenConfig();
    // Only the next reply is dropped, so the second request's reply arrives first.
    sim_->DropNextReply();
    WriteFrame(*device, ShortFrame(kb::GetVersion));
    WriteFrame(*device, ShortFrame(kb::ReadLayerState));
    EXPECT_EQ(NextFrame(*device)[0], 21) << "the version reply was never sent";

    // The lighting block is seven chunks long; only its first six arrive before the version reply.
    sim_->TruncateNextReply();
    WriteFrame(*device, ShortFrame(kb::ReadLighting));
    WriteFrame(*device, ShortFrame(kb::GetVersion));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(NextFrame(*device)[0], 31);
    }
    EXPECT_EQ(NextFrame(*device)[0], 1) << "the lighting block lost its seventh chunk";
}

// The next read of an indexed area gets its neighbour's whole block, which
// names the neighbour; the one after is answered as asked again.
TEST_F(LocalBackendTest, ANeighboursBlockAnswersTheNextIndexedReadOnly) {
    auto device = OpenConfig();
    // The index every chunk of one block names; -1 when they differ.
    auto blockIndex = [&](std::size_t size) {
        int index = -2;
        for (std::size_t got = 0; got < size; got += kChunkData) {
            const Chunk chunk = ReadChunk(NextFrame(*device));
            index = index == -2 || index == chunk.value ? chunk.value : -1;
        }
        return index;
    };
    struct Case {
        std::uint8_t read;
        std::uint8_t asked;
        bool fault;
        int answered;
        std::size_t size;
    };
    // Fn layer 2 is answered with layer 3. The last macro group, which has no higher neighbour, is
    // answered with the group before it. A trig layer read without the fault is answered as asked.
    for (const Case& c : {Case{kb::ReadFnLayer, 2, true, 3, kFnLayerSize},
                          Case{kb::ReadMacro, kMacroGroups - 1, true, kMacroGroups - 2, kMacroSize},
                          Case{kb::ReadTrigLayer, 2, false, 2, kTrigLayerSize}}) {
        // The armed fault survives a read of a non-indexed area and applies to the next indexed
        // read.
        if (c.fault) {
            sim_->AnswerNextReadWithNeighbour();
            WriteFrame(*device, ShortFrame(kb::ReadLayerState));  // not indexed: as asked
            EXPECT_EQ(NextFrame(*device)[0], kb::LayerStateData);
        }
        WriteFrame(*device, ShortFrame(c.read, c.asked));
        EXPECT_EQ(blockIndex(c.size), c.answered) << int(c.read);
    }
}

TEST_F(LocalBackendTest, UnsolicitedRepliesComeAtTheirRateOrAsAFlood) {
    auto device = OpenConfig();
    // Unsolicited version replies every 20 ms: four of them, the first at once, take at least 60
    // ms.
    sim_->SetUnsolicited(kb::GetVersion, 20);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 4; ++i) {
        const Frame f = NextFrame(*device);
        EXPECT_EQ(f[0], kb::VersionReply);
        EXPECT_EQ(f[2], 4);  // the firmware version, as asked for
    }
    // The first at once, then one every 20 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));

    // A rate of 0 floods the interface with replies as fast as they can be read.
    sim_->SetUnsolicited(ms::GetMode, 0);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(NextFrame(*device)[0], ms::GetMode);
    }
    // Code 0 with rate -1 stops the flood. Replies already queued still have to be drained before
    // the real answer.
    sim_->SetUnsolicited(0, -1);
    WriteFrame(*device, ShortFrame(kb::ReadLayerState));
    Frame f;
    do {
        f = NextFrame(*device);
    } while (f[0] == ms::GetMode);  // the last of the flood
    EXPECT_EQ(f[0], kb::LayerStateData);
}

// Ten lines: one OUT and one IN for the version request, then one OUT and seven IN for the
// lighting block.
TEST_F(LocalBackendTest, TraceHasOneLinePerReportInEitherDirection) {
    const RunFolder folder("kbdsim-trace");
    const auto path = folder.Path() / "trace";
    SimConfig config;
    config.tracePath = path.string();
    hid::RemoveAllBackends();
    Start(config);
    auto device = OpenConfig();
    WriteFrame(*device, ShortFrame(kb::GetVersion));
    NextFrame(*device);
    WriteFrame(*device, ShortFrame(kb::ReadLighting));
    for (int i = 0; i < 7; ++i) {
        NextFrame(*device);
    }

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 10u);
    // Each line holds seconds with six decimals, the direction, and 128 hex digits for the 64
    // bytes of a frame; the times never go backwards.
    const std::regex form("^[0-9]+\\.[0-9]{6} (OUT|IN) [0-9a-f]{128}$");
    double last = 0;
    for (const auto& line : lines) {
        EXPECT_TRUE(std::regex_match(line, form)) << line;
        const double t = std::stod(line);
        EXPECT_GE(t, last);
        last = t;
    }
    // The first request is the version code followed by 63 zero bytes.
    EXPECT_EQ(lines[0].substr(lines[0].find(' ')), " OUT 01" + std::string(126, '0'));
    EXPECT_EQ(lines[1].substr(lines[1].find(' ')), " IN 01010401" + std::string(120, '0'));
    EXPECT_EQ(lines[2].substr(lines[2].find(' '), 7), " OUT 1e");
    EXPECT_EQ(lines[3].substr(lines[3].find(' '), 22),
              " IN 1f380000"
              "6a010000"
              "0f");
}

// Pacing allows one report per millisecond: the request plus 26 reply chunks take at least 27 ms.
TEST_F(LocalBackendTest, PaceAllowsOneReportPerMillisecondEachWay) {
    sim_->SetPace(true);
    auto device = OpenConfig();
    const auto start = std::chrono::steady_clock::now();
    WriteFrame(*device, ShortFrame(kb::ReadFnLayer, 0));
    for (int i = 0; i < 26; ++i) {
        NextFrame(*device);
    }
    // One millisecond for the request, then one for each of the 26 chunks.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(27));

    // Three band frames written back to back must reach the model at least 2 ms apart, with 1e-9
    // allowing for rounding in the timestamps.
    Frame band{};
    band[0] = ms::BandLevels;
    for (int i = 0; i < 3; ++i) {
        WriteFrame(*device, band);
    }
    sim_->WithModel([](KeyboardModel& m) {
        const auto& frames = m.Music().BandFrames();
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_GE(frames[2].seconds - frames[0].seconds, 0.002 - 1e-9);
    });
}

}  // namespace
}  // namespace kbdsim
