// libFuzzer target: each input is a link state byte (even: keyboard, odd:
// boot loader) followed by 64-byte frames (the last one padded with zeros),
// dispatched one by one to the main
// window as received reports. The window lives across inputs, as it does
// across a session, so assemblers and buttons carry state from one to the
// next.
#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "DispatchFuzzer.h"

namespace {
// Never destroyed: libFuzzer ends the process with exit(), after the HID
// backend registry that the fuzzer's window uses may be gone. Only the
// fuzzer's folder is removed then.
QApplication* application = nullptr;
DispatchFuzzer* fuzzer = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application = new QApplication(*argc, *argv);
    fuzzer = new DispatchFuzzer();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(fuzzer->Folder(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const bool bootLoader = (data[0] & 1) != 0;
    for (std::size_t at = 1; at < size; at += 64) {
        std::uint8_t frame[64] = {};
        std::memcpy(frame, data + at, std::min<std::size_t>(64, size - at));
        fuzzer->Feed(bootLoader, frame);
    }
    return 0;
}
