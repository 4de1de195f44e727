/*
 * Lists the hidraw nodes under <sysRoot>/class/hidraw, sorted by node number, and appends an
 * interface path for each one whose HID device has a readable HID_ID. Each node's device link is
 * resolved and its uevent parsed for bus, vendor and product. Only for the USB bus does a walk up
 * the parent folders look for the nearest bInterfaceNumber. Nodes that vanish or lack an id are
 * skipped rather than failing the listing.
 */
#include "hid/HidrawEnumerate.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "hid/Hid.h"

namespace hid {
namespace {

namespace fs = std::filesystem;

// The bus field of HID_ID that marks a USB device; only this bus gets an interface number looked
// up.
constexpr std::uint32_t kBusUsb = 0x03;

// Reads the whole file; false only when it cannot be opened, which is how a missing
// bInterfaceNumber or uevent is told apart.
bool ReadSmallFile(const fs::path& file, std::string& text) {
    std::ifstream in(file);
    if (!in) {
        return false;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return true;
}

// The USB interface number of the HID device at hidDevice: bInterfaceNumber
// (two hex digits) of the nearest ancestor below <sysRoot>/devices that has
// one. -1 when there is none.
int UsbInterfaceNumber(const fs::path& hidDevice, const fs::path& devicesRoot) {
    const std::string root = devicesRoot.string();
    // Climbs one folder at a time while the path is longer than the devices root, e.g. from
    // .../1-1/1-1:1.2/0003:0483:8601.0005 up to .../1-1:1.2, whose bInterfaceNumber "02" gives 2.
    for (fs::path p = hidDevice.parent_path(); p.string().size() > root.size();
         p = p.parent_path()) {
        if (p.string().compare(0, root.size(), root) != 0) {
            break;
        }
        std::string text;
        if (ReadSmallFile(p / "bInterfaceNumber", text)) {
            unsigned number = 0;
            if (std::sscanf(text.c_str(), "%x", &number) == 1 && number <= 0xFF) {
                return static_cast<int>(number);
            }
            // The nearest folder holding the file decides: an unparsable or too large value gives
            // -1 without looking further up.
            return -1;
        }
    }
    return -1;
}

// "hidraw12" -> 12; -1 for anything else.
long NodeNumber(const std::string& name) {
    constexpr std::string_view prefix = "hidraw";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return -1;
    }
    long n = 0;
    for (char c : name.substr(prefix.size())) {
        // The cap keeps n * 10 far below the range of long, so an overlong digit run is rejected
        // instead of overflowing.
        if (c < '0' || c > '9' || n > 1000000) {
            return -1;
        }
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

bool ParseHidId(const std::string& uevent, std::uint32_t& bus, std::uint16_t& vendorId,
                std::uint16_t& productId) {
    std::istringstream lines(uevent);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned b = 0;
        unsigned v = 0;
        unsigned p = 0;
        // A fourth conversion into end succeeds when any character follows the third number,
        // making sscanf return 4, so such a line is not taken; the first line that matches exactly
        // sets all three outputs.
        char end = 0;
        if (std::sscanf(line.c_str(), "HID_ID=%x:%x:%x%c", &b, &v, &p, &end) == 3 && v <= 0xFFFF &&
            p <= 0xFFFF) {
            bus = b;
            vendorId = static_cast<std::uint16_t>(v);
            productId = static_cast<std::uint16_t>(p);
            return true;
        }
    }
    return false;
}

bool ListHidrawInterfaces(const std::string& sysRoot, const std::string& devRoot,
                          std::vector<std::string>& paths) {
    const fs::path classDir = fs::path(sysRoot) / "class" / "hidraw";
    std::error_code error;
    fs::directory_iterator entries(classDir, error);
    if (error) {
        return error == std::errc::no_such_file_or_directory;  // no hidraw support loaded
    }
    std::vector<std::pair<long, std::string>> nodes;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const long number = NodeNumber(name);
        if (number >= 0) {
            nodes.emplace_back(number, name);
        }
    }
    // Pairs sort by number first, so hidraw2 comes before hidraw10, which plain name order would
    // reverse.
    std::sort(nodes.begin(), nodes.end());

    // Made canonical so its text is a prefix of the canonical device paths that UsbInterfaceNumber
    // compares against it.
    const fs::path devicesRoot = fs::weakly_canonical(fs::path(sysRoot) / "devices", error);
    for (const auto& [number, name] : nodes) {
        // The node may vanish while we look: skip it then.
        const fs::path hidDevice = fs::canonical(classDir / name / "device", error);
        if (error) {
            continue;
        }
        std::string uevent;
        std::uint32_t bus = 0;
        std::uint16_t vendorId = 0;
        std::uint16_t productId = 0;
        if (!ReadSmallFile(hidDevice / "uevent", uevent) ||
            !ParseHidId(uevent, bus, vendorId, productId)) {
            continue;
        }
        // Only a USB HID device has its own interface number; a Bluetooth
        // device behind a USB adapter would otherwise get the adapter's.
        const int interfaceNumber =
            bus == kBusUsb ? UsbInterfaceNumber(hidDevice, devicesRoot) : -1;
        paths.push_back(MakeInterfacePath("hidraw", vendorId, productId, interfaceNumber,
                                          devRoot + "/" + name));
    }
    return true;
}

}  // namespace hid
