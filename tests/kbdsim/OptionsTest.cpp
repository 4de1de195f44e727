// The kbdsim command line.
#include <gtest/gtest.h>

#include "Options.h"

namespace kbdsim {
namespace {

// Puts "--socket /tmp/s" first, so each case names only the options it tests. A failed parse is
// reported with its error but still returns the options for the checks that follow.
ProgramOptions Parse(std::vector<std::string> args) {
    ProgramOptions o;
    std::string error;
    args.insert(args.begin(), {"--socket", "/tmp/s"});
    EXPECT_TRUE(ParseOptions(args, o, error)) << error;
    return o;
}

TEST(OptionsTest, ValuesReachTheSimulatorsConfiguration) {
    auto o =
        Parse({"--versions", "2,0x03,2", "--music", "0x11,5,9,1", "--boot-loader", "--pace",
               "--trace", "t.log", "--unplug-after", "40", "--replug-after", "250", "--fail-writes",
               "--drop-reply", "--truncate-reply", "--neighbour-block", "--unsolicited", "0x64,4"});
    EXPECT_EQ(o.socketPath, "/tmp/s");
    EXPECT_EQ(o.sim.model.versions.hardware, 2);
    EXPECT_EQ(o.sim.model.versions.firmware, 3);
    EXPECT_EQ(o.sim.model.versions.bootLoader, 2);
    EXPECT_EQ(o.sim.model.music.version, 0x11);
    EXPECT_EQ(o.sim.model.music.bands, 5);
    EXPECT_EQ(o.sim.model.music.scale, 9);
    EXPECT_EQ(o.sim.model.music.mode, 1);
    EXPECT_EQ(o.sim.model.startMode, Mode::BootLoader);
    EXPECT_TRUE(o.sim.pace);
    EXPECT_EQ(o.sim.tracePath, "t.log");
    EXPECT_EQ(o.sim.faults.unplugAfterReports, 40);
    EXPECT_EQ(o.sim.faults.replugAfterMs, 250);
    EXPECT_TRUE(o.sim.faults.failWrites);
    EXPECT_TRUE(o.sim.faults.dropNextReply);
    EXPECT_TRUE(o.sim.faults.truncateNextReply);
    EXPECT_TRUE(o.sim.faults.neighbourNextRead);
    EXPECT_EQ(o.sim.faults.unsolicitedCode, 0x64);
    EXPECT_EQ(o.sim.faults.unsolicitedEveryMs, 4);
}

TEST(OptionsTest, HardwareVariantShapesTheDescription) {
    // "--keys 104" clears extraKeys, and the LED and buzzer options are written into the hardware
    // description bytes the model is given.
    auto o = Parse({"--keys", "104", "--leds", "none", "--no-buzzer"});
    EXPECT_FALSE(o.variant.extraKeys);
    EXPECT_EQ(o.sim.model.hwConfig[hw::SwitchLedType], 2);
    EXPECT_EQ(o.sim.model.hwConfig[hw::Buzzer], 0);
}

TEST(OptionsTest, BadCommandLinesAreRefused) {
    // Each line must make ParseOptions return false and set a non-empty error: a missing socket or
    // value, a wrong count of bytes, values that are not bytes, 23 bands, a zero unplug count,
    // unknown choices or flags, and an unsolicited code with no interval or a code above 255.
    const std::vector<std::vector<std::string>> bad = {
        {},                                          // no socket
        {"--socket"},                                // no value
        {"--socket", "s", "--versions", "1,4"},      // two bytes
        {"--socket", "s", "--versions", "1,4,256"},  // not a byte
        {"--socket", "s", "--versions", "1,-4,1"},
        {"--socket", "s", "--versions", "1,x,1"},
        {"--socket", "s", "--music", "1,23,1,0"},  // more bands than a frame holds
        {"--socket", "s", "--unplug-after", "0"},
        {"--socket", "s", "--leds", "blue"},
        {"--socket", "s", "--keys", "87"},
        {"--socket", "s", "--frobnicate"},
        {"--socket", "s", "--unsolicited", "1"},      // no interval
        {"--socket", "s", "--unsolicited", "256,4"},  // not a code
    };
    for (const auto& args : bad) {
        ProgramOptions o;
        std::string error;
        EXPECT_FALSE(ParseOptions(args, o, error)) << ::testing::PrintToString(args);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace kbdsim
