/*
 * Walks the descriptor item by item and reports whether any short item carries the Report ID
 * prefix. A short item's data size comes from its low two bits, where 3 means 4, so 0x26 skips 2
 * bytes; a long item (0xFE) skips its data-size byte plus 3.
 */
#include "hid/ReportDescriptor.h"

namespace hid {

bool UsesReportIds(const std::uint8_t* descriptor, std::size_t length) {
    constexpr std::uint8_t kLongItem = 0xFE;
    constexpr std::uint8_t kReportIdTag = 0x84;  // global item, tag 8, size bits masked
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t prefix = descriptor[i];
        if (prefix == kLongItem) {
            if (i + 1 >= length) {
                break;
            }
            i += 3 + descriptor[i + 1];
            continue;
        }
        if ((prefix & 0xFC) == kReportIdTag) {
            return true;
        }
        const std::size_t size = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
        i += 1 + size;
    }
    return false;
}

}  // namespace hid
