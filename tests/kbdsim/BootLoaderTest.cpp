// The boot loader: version, firmware header and payload with their status
// and progress replies, restoring defaults and starting the firmware.
#include <gtest/gtest.h>

#include "Codes.h"
#include "KeyboardModel.h"
#include "ModelHelpers.h"

namespace kbdsim {
namespace {

using test::Pattern;
using test::Send;
using test::Upload;

// Header fields as the tests use them: bytes 0 and 1 hold the magic, byte 2 the new firmware's
// version, byte 3 the boot loader version it was made for, and bytes 6 to 9 the payload length;
// every other byte stays zero.
std::vector<std::uint8_t> Header(std::uint32_t length, std::uint8_t bootLoaderVersion = 1,
                                 std::uint8_t firmware = 0) {
    std::vector<std::uint8_t> h(14, 0);
    h[0] = 0x82;
    h[1] = 0x81;
    h[2] = firmware;
    h[3] = bootLoaderVersion;
    PutU32(&h[6], length);
    return h;
}

KeyboardModel BootLoaderModel() {
    ModelConfig config;
    config.startMode = Mode::BootLoader;
    return KeyboardModel(config);
}

// A progress reply carries the chunk position at offset 1 and the chunk total at offset 5.
std::uint32_t Position(const Frame& f) {
    return GetU32(&f[1]);
}
std::uint32_t Total(const Frame& f) {
    return GetU32(&f[5]);
}

TEST(BootLoaderTest, AnswersHardwareAndBootLoaderVersion) {
    ModelConfig config;
    config.startMode = Mode::BootLoader;
    config.versions = {2, 3, 2};
    KeyboardModel m(config);
    const auto replies = Send(m, ShortFrame(bl::GetVersion));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], ShortFrame(3, 2, 2));
}

TEST(BootLoaderTest, HeaderIsCheckedBeforeTheFlashIsErased) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> header;
        std::uint8_t status;
    };
    // Only the order of the two magic bytes changes; the length and versions still fit.
    auto swapped = Header(100);
    std::swap(swapped[0], swapped[1]);
    const Case cases[] = {
        {"fits", Header(100), bl::StatusHeaderAccepted},
        {"magic in the wrong order", swapped, bl::StatusHeaderRefused},
        {"made for boot loader 2", Header(100, 2), bl::StatusHeaderRefused},
        {"empty payload", Header(0), bl::StatusHeaderRefused},
        {"larger than the flash", Header(kFlashCapacity + 1), bl::StatusHeaderRefused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyboardModel m = BootLoaderModel();
        const auto replies = Upload(m, bl::FwHeader, 0, c.header);
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0], ShortFrame(c.status));
        // The boot loader counts the header as accepted exactly when it replied with the accepted
        // status.
        EXPECT_EQ(m.GetBootLoader().HeaderAccepted(), c.status == bl::StatusHeaderAccepted);
    }
}

TEST(BootLoaderTest, PayloadArrivesInOrderWithProgressInChunks) {
    KeyboardModel m = BootLoaderModel();
    // 40 x 56 + 10 = 2250 bytes, sent as 40 full chunks of 56 bytes and one of 10, which makes 41.
    const std::uint32_t length = 40 * 56 + 10;  // 41 chunks
    Upload(m, bl::FwHeader, 0, Header(length, 1, 0x05));
    const auto payload = Pattern(length, 9);
    const auto replies = Upload(m, bl::FwData, 0, payload);

    // Progress comes every 16 chunks (16, 32) and once more at the last chunk (41), followed by
    // one status reply.
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0][0], bl::Progress);
    EXPECT_EQ(Position(replies[0]), 16u);
    EXPECT_EQ(Total(replies[0]), 41u);
    EXPECT_EQ(Position(replies[1]), 32u);
    EXPECT_EQ(Position(replies[2]), 41u) << "the last progress reply reaches its total";
    EXPECT_EQ(Total(replies[2]), 41u);
    EXPECT_EQ(replies[3], ShortFrame(bl::StatusFirmwareWritten));
    EXPECT_EQ(m.GetBootLoader().Firmware(), payload);
    EXPECT_EQ(m.GetVersions().firmware, 5) << "the new firmware's version comes from its header";
}

TEST(BootLoaderTest, PayloadWithoutHeaderOrBeyondItIsRefusedOnce) {
    KeyboardModel m = BootLoaderModel();
    // 200 bytes is four chunks, yet only one refusal comes back and nothing is stored.
    auto replies = Upload(m, bl::FwData, 0, Pattern(200, 1));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], ShortFrame(bl::StatusRefused));
    EXPECT_TRUE(m.GetBootLoader().Firmware().empty());

    Upload(m, bl::FwHeader, 0, Header(56));
    Upload(m, bl::FwData, 0, Pattern(56, 2));
    // The 56-byte payload is already complete, so extra data is refused once and the firmware
    // keeps the first payload.
    replies = Upload(m, bl::FwData, 0, Pattern(112, 3));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], ShortFrame(bl::StatusRefused));
    EXPECT_EQ(m.GetBootLoader().Firmware(), Pattern(56, 2));
}

TEST(BootLoaderTest, StartFirmwareReturnsToTheKeyboardUnlessFlashingIsUnfinished) {
    KeyboardModel m = BootLoaderModel();
    // Only 500 of the 1000 announced bytes arrive, so the flashing is unfinished.
    Upload(m, bl::FwHeader, 0, Header(1000));
    Upload(m, bl::FwData, 0, Pattern(500, 1));
    auto replies = Send(m, ShortFrame(bl::StartFirmware));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0], ShortFrame(bl::StatusRefused));
    EXPECT_EQ(m.GetMode(), Mode::BootLoader);

    // A new header starts the upload over with a length that the next payload completes.
    Upload(m, bl::FwHeader, 0, Header(100));
    Upload(m, bl::FwData, 0, Pattern(100, 1));
    // Starting complete firmware sends no reply and switches the model back to keyboard mode.
    EXPECT_TRUE(Send(m, ShortFrame(bl::StartFirmware)).empty());
    EXPECT_EQ(m.GetMode(), Mode::Keyboard);
}

TEST(BootLoaderTest, RestoreDefaultsResetsTheSettingsButNotTheHardware) {
    // An untouched model gives the default settings to compare against.
    KeyboardModel fresh;
    KeyboardModel m;
    Upload(m, 11, 0, Pattern(1408, 1));
    Upload(m, 6, 0, Pattern(2416, 2));
    Send(m, ShortFrame(60));
    const auto replies = Send(m, ShortFrame(bl::RestoreDefaults));
    // One progress reply whose position equals its total, then the restored status.
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(Position(replies[0]), Total(replies[0]))
        << "the host's buttons come back at the total";
    EXPECT_EQ(replies[1], ShortFrame(bl::StatusDefaultsRestored));
    EXPECT_EQ(m.Areas().fnLayers[0], fresh.Areas().fnLayers[0]);
    // The uploaded 2416-byte hardware configuration survives the restore.
    EXPECT_TRUE(
        std::equal(m.Areas().hwConfig.begin(), m.Areas().hwConfig.end(), Pattern(2416, 2).begin()));
}

}  // namespace
}  // namespace kbdsim
