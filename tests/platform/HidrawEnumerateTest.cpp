// Listing hidraw nodes from sysfs, on a tree laid out as the kernel lays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "RunFolder.h"
#include "hid/HidrawEnumerate.h"
#include "hid/ReportDescriptor.h"

namespace {

namespace fs = std::filesystem;

// Builds a sysfs-like tree under a fresh RunFolder, whose root is passed to the lister in place of
// the kernel's sysfs path.
class SysfsTree : public ::testing::Test {
protected:
    void SetUp() override {
        run.emplace("kv-sysfs");
        root = run->Path();
        fs::create_directories(root / "class" / "hidraw");
    }
    void TearDown() override { run.reset(); }

    // Creates any missing parent folders and then writes the text as the whole file.
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    // devices/<parent>/<hidName>/hidraw/<node>, with the class link and the
    // node's "device" link back to the HID device.
    void AddNode(const std::string& parent, const std::string& hidName, const std::string& node,
                 const std::string& uevent) {
        const fs::path hid = root / "devices" / parent / hidName;
        Write(hid / "uevent", uevent);
        fs::create_directories(hid / "hidraw" / node);
        // From hid/hidraw/node, "../.." leads back to the HID device folder. The class entry links
        // to the node folder, as the kernel's class links do.
        fs::create_symlink("../..", hid / "hidraw" / node / "device");
        fs::create_symlink(hid / "hidraw" / node, root / "class" / "hidraw" / node);
    }
    // Writes bInterfaceNumber in a USB interface folder, with the trailing newline the kernel
    // writes.
    void AddUsbInterface(const std::string& path, const std::string& number) {
        Write(root / "devices" / path / "bInterfaceNumber", number + "\n");
    }

    std::optional<RunFolder> run;
    fs::path root;
};

// The expected output is in numeric node order, so hidraw10 comes last after hidraw2 and hidraw3.
// Each path has the form hidraw#vid_xxxx&pid_xxxx&mi_NN#/dev/node, with hex in lower case. The
// Bluetooth node has no mi_ part, and the node without HID_ID is missing.
TEST_F(SysfsTree, ListsEachNodeWithIdsAndInterfaceNumberInNodeOrder) {
    const std::string usb = "pci0000:00/0000:00:14.0/usb1/1-2";
    for (int i = 0; i < 3; ++i) {
        const std::string intf = usb + "/1-2:1." + std::to_string(i);
        AddUsbInterface(intf, "0" + std::to_string(i));
        AddNode(intf, "0003:0483:8601.000" + std::to_string(i + 1),
                "hidraw" + std::to_string(i == 2 ? 10 : i),
                "DRIVER=hid-generic\nHID_ID=0003:00000483:00008601\nHID_NAME=kbd\n");
    }
    // A boot loader with a one-interface device whose number has hex digits.
    AddUsbInterface("pci0000:00/usb2/2-1/2-1:1.0", "0a");
    AddNode("pci0000:00/usb2/2-1/2-1:1.0", "0003:0483:8602.0005", "hidraw2",
            "HID_ID=0003:00000483:00008602\n");
    // A Bluetooth keyboard behind a USB adapter must not take the adapter's number.
    AddUsbInterface("pci0000:00/usb3/3-1/3-1:1.0", "00");
    // The Bluetooth HID device sits below a USB interface folder whose number is 00, yet its
    // expected path carries no interface number.
    AddNode("pci0000:00/usb3/3-1/3-1:1.0/bluetooth/hci0/hci0:256", "0005:046D:B342.0006", "hidraw3",
            "HID_ID=0005:0000046D:0000B342\n");
    // A node without a readable HID_ID is left out.
    AddNode("virtual/misc", "0000:0000:0000.0007", "hidraw4", "DRIVER=none\n");

    std::vector<std::string> paths;
    ASSERT_TRUE(hid::ListHidrawInterfaces(root.string(), "/dev", paths));
    EXPECT_EQ(paths, (std::vector<std::string>{
                         "hidraw#vid_0483&pid_8601&mi_00#/dev/hidraw0",
                         "hidraw#vid_0483&pid_8601&mi_01#/dev/hidraw1",
                         "hidraw#vid_0483&pid_8602&mi_0a#/dev/hidraw2",
                         "hidraw#vid_046d&pid_b342#/dev/hidraw3",
                         "hidraw#vid_0483&pid_8601&mi_02#/dev/hidraw10",
                     }));
}

// With no class folder the call still succeeds with an empty list, so a missing hidraw class is
// not treated as an error.
TEST_F(SysfsTree, NoHidrawSupportListsNothing) {
    fs::remove_all(root / "class");
    std::vector<std::string> paths;
    EXPECT_TRUE(hid::ListHidrawInterfaces(root.string(), "/dev", paths));
    EXPECT_TRUE(paths.empty());
}

// A class link to a folder that does not exist is skipped without failing the whole listing.
TEST_F(SysfsTree, ANodeWhoseDeviceIsGoneIsSkipped) {
    fs::create_symlink(root / "devices" / "nowhere", root / "class" / "hidraw" / "hidraw0");
    std::vector<std::string> paths;
    EXPECT_TRUE(hid::ListHidrawInterfaces(root.string(), "/dev", paths));
    EXPECT_TRUE(paths.empty());
}

// The HID_ID line may appear anywhere in the uevent text and is read as bus, vendor and product in
// hex. A vendor of 00010483 does not fit 16 bits and fails, as do text that is not hex and an
// empty string.
TEST(HidId, ParsesTheUeventLine) {
    struct Case {
        const char* uevent;
        bool ok;
        std::uint32_t bus;
        std::uint16_t vendor;
        std::uint16_t product;
    };
    for (const Case& c : {
             Case{"HID_ID=0003:00000483:00008601\n", true, 3, 0x0483, 0x8601},
             Case{"DRIVER=x\nHID_ID=0005:0000046D:0000B342\nHID_NAME=y", true, 5, 0x046D, 0xB342},
             Case{"HID_ID=0003:00010483:00008601\n", false, 0, 0, 0},  // not a 16-bit id
             Case{"HID_ID=garbage\n", false, 0, 0, 0},
             Case{"", false, 0, 0, 0},
         }) {
        std::uint32_t bus = 0;
        std::uint16_t vendor = 0;
        std::uint16_t product = 0;
        // The three outputs are compared only when parsing succeeds.
        ASSERT_EQ(hid::ParseHidId(c.uevent, bus, vendor, product), c.ok) << c.uevent;
        if (c.ok) {
            EXPECT_EQ(bus, c.bus);
            EXPECT_EQ(vendor, c.vendor);
            EXPECT_EQ(product, c.product);
        }
    }
}

// 0x85 is the short Report ID item. The numbered descriptor inserts id 5 before the report size
// item. In hidden, 0x06 carries the data bytes 85 FF, and 0xFE starts a long item with two data
// bytes. In truncated, 0x07 announces four data bytes but only two follow, so nothing counts.
TEST(ReportDescriptor, FindsReportIdItemsOnly) {
    // Usage page (vendor), usage, collection, report size 8, count 64, input, output, end.
    const std::vector<std::uint8_t> plain = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75,
                                             0x08, 0x95, 0x40, 0x81, 0x02, 0x91, 0x02, 0xC0};
    EXPECT_FALSE(hid::UsesReportIds(plain.data(), plain.size()));

    std::vector<std::uint8_t> numbered = plain;
    numbered.insert(numbered.begin() + 7, {0x85, 0x05});
    EXPECT_TRUE(hid::UsesReportIds(numbered.data(), numbered.size()));

    // A 0x85 byte inside an item's data, or inside a long item, is no Report ID.
    const std::vector<std::uint8_t> hidden = {0x06, 0x85, 0xFF, 0xFE, 0x02, 0x10, 0x85, 0x85};
    EXPECT_FALSE(hid::UsesReportIds(hidden.data(), hidden.size()));

    const std::vector<std::uint8_t> truncated = {0x07, 0x00, 0x85};
    EXPECT_FALSE(hid::UsesReportIds(truncated.data(), truncated.size()));
    EXPECT_FALSE(hid::UsesReportIds(nullptr, 0));
}

}  // namespace
