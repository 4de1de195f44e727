// Random frames into the report dispatch with the keyboard and with the boot
// loader connected: nothing may crash, read or write out of bounds (the
// sanitizer builds watch), or hang. FUZZ_FRAMES sets how many (default
// 20000; the libFuzzer target in tests/fuzz runs far more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "DispatchFuzzer.h"
#include "ProtocolCodes.h"
#include "ReplyAssembler.h"

namespace {

TEST(DispatchFuzz, RandomFramesInBothLinkStates) {
    long frames = 20000;
    if (const char* text = std::getenv("FUZZ_FRAMES")) {
        frames = std::strtol(text, nullptr, 10);
    }
    DispatchFuzzer fuzzer;
    std::mt19937 random(20240611);
    // Mostly the codes that mean something, so the handlers behind them run;
    // chunk lengths and indexes anywhere in their byte range.
    const std::uint8_t codes[] = {1, 2, 3, 4, 5, 6, 7, 11, 13, 21, 26, 28, 31, 52, 70, 0, 255};
    std::uint8_t frame[64];
    for (long i = 0; i < frames; ++i) {
        for (std::uint8_t& byte : frame) {
            byte = static_cast<std::uint8_t>(random());
        }
        if (random() % 8 != 0) {
            frame[0] = codes[random() % std::size(codes)];
        }
        if (random() % 2 == 0) {
            frame[1] = static_cast<std::uint8_t>(random() % 60);  // mostly plausible lengths
        }
        // The state changes now and then, as devices come and go.
        fuzzer.Feed((i / 500) % 2 == 1, frame);
        for (const ReplyBlock& block : kReplyBlocks) {
            ASSERT_LT(fuzzer.Form().Assemblers.For(block.Code).Held(), block.BlockSize);
        }
    }
}

}  // namespace
