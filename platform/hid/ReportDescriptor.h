#pragma once
// What the link needs to know of a HID report descriptor.

#include <cstddef>
#include <cstdint>

namespace hid {

// True when the descriptor declares report ids (a Report ID item), so every
// report on the wire starts with its id. A descriptor cut short counts for
// what it holds.
bool UsesReportIds(const std::uint8_t* descriptor, std::size_t length);

}  // namespace hid
