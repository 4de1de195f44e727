#pragma once
// Lists the kernel's hidraw nodes as interface paths
//     hidraw#vid_0483&pid_8601&mi_02#/dev/hidraw3
// reading sysfs: the vendor and product from HID_ID in the uevent of the HID
// device behind each node, the USB interface number from bInterfaceNumber of
// the USB interface above it. The roots are parameters so tests can use a
// tree of their own.

#include <cstdint>
#include <string>
#include <vector>

namespace hid {

// Appends one path per node under <sysRoot>/class/hidraw, in node order, with
// <devRoot>/hidrawN as the node. A system without hidraw nodes lists nothing
// and succeeds; false when the folder exists but cannot be read.
bool ListHidrawInterfaces(const std::string& sysRoot, const std::string& devRoot,
                          std::vector<std::string>& paths);

// Reads "HID_ID=0003:00000483:00008601" out of a HID device's uevent text.
bool ParseHidId(const std::string& uevent, std::uint32_t& bus, std::uint16_t& vendorId,
                std::uint16_t& productId);

}  // namespace hid
