// Music mode: the handshake's replies follow the settings, and band frames
// are recorded with the time they arrived.
#include <gtest/gtest.h>

#include "Codes.h"
#include "KeyboardModel.h"
#include "ModelHelpers.h"

namespace kbdsim {
namespace {

using test::Send;

// The music version reply is 0x64 followed by the hardware and firmware versions and the music
// version, not the boot-loader version. The bands reply is 0x65 followed by bands and scale, and
// the mode reply carries the mode in byte 8.
TEST(MusicModeTest, HandshakeRepliesFollowTheSettings) {
    ModelConfig config;
    config.versions = {0x10, 0x12, 1};
    config.music = {0x02, 5, 9, 7};
    KeyboardModel m(config);
    auto r = Send(m, ShortFrame(ms::GetVersion));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], ShortFrame(0x64, 0x10, 0x12, 0x02));
    r = Send(m, ShortFrame(ms::GetBands));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0], ShortFrame(0x65, 5, 9));
    r = Send(m, ShortFrame(ms::GetMode));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 0x6A);
    EXPECT_EQ(r[0][8], 7);

    // Settings() hands back the live settings, so the next GetBands reports 22 without restarting
    // music mode.
    m.Music().Settings().bands = 22;  // settable while running
    EXPECT_EQ(Send(m, ShortFrame(ms::GetBands))[0][1], 22);
}

// A band frame holds a count in byte 1, levels from byte 2 and one more byte after them. With 22
// levels the last level sits at byte 23 (21*10 = 210), and byte 24 tells the two recorded frames
// apart.
TEST(MusicModeTest, BandFramesAreRecordedWithTheirTime) {
    KeyboardModel m;
    EXPECT_TRUE(Send(m, ShortFrame(ms::Start)).empty());
    EXPECT_TRUE(m.Music().Started());
    Frame band{};
    band[0] = ms::BandLevels;
    band[1] = 22;
    for (int i = 0; i < 22; ++i) {
        band[2 + i] = static_cast<std::uint8_t>(i * 10);
    }
    band[24] = 200;
    // The time given to Handle is stored with the frame; band frames get no reply.
    EXPECT_TRUE(Send(m, band, 1.25).empty());
    band[24] = 100;
    Send(m, band, 1.30);
    Frame tooMany = band;
    tooMany[1] = 23;
    // A count of 23 is more than the frame carries (the options test refuses it too), so this
    // frame must not be recorded and only two remain.
    Send(m, tooMany, 1.35);

    const auto& frames = m.Music().BandFrames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_DOUBLE_EQ(frames[0].seconds, 1.25);
    EXPECT_EQ(frames[0].frame[24], 200);
    EXPECT_EQ(frames[1].frame[24], 100);
    EXPECT_EQ(frames[1].frame[23], 210);
}

// Previous from effect 0 wraps to the last music effect; two Nexts then go kEffects-1 → 0 → 1.
TEST(MusicModeTest, PreviousAndNextWalkThroughTheMusicEffects) {
    KeyboardModel m;
    Send(m, ShortFrame(ms::Previous));
    EXPECT_EQ(m.Music().Effect(), MusicMode::kEffects - 1);
    Send(m, ShortFrame(ms::Next));
    Send(m, ShortFrame(ms::Next));
    EXPECT_EQ(m.Music().Effect(), 1);
}

}  // namespace
}  // namespace kbdsim
