#pragma once
// A hardware-description file (*.PhyCfg): the 16-bit magic 0x8604
// (little-endian, bytes 0x04 0x86) and a 2416-byte hardware description;
// anything after it is ignored. Read by the area-file reader
// (editors/AreaFiles.h), with the system tab's own texts.

#include <array>
#include <cstdint>
#include <string>

#include "HwConfigLayout.h"

enum class HwConfigFileCheck {
    Ok,
    CannotOpen,   // text 334: missing, unreadable or not a regular file
    NotHwConfig,  // text 335: the magic is missing
    TooShort,     // text 336: fewer than 2416 bytes after the magic
};

// The text id that reports a failed check.
int HwConfigFileText(HwConfigFileCheck check);

// Reads and checks the whole description before anything may be sent; `image`
// is written only when the file passes.
HwConfigFileCheck ReadHwConfigFile(const std::string& path,
                                   std::array<std::uint8_t, kHwConfigSize>& image);
