// Loading the usage-name files and looking names up in them.
#include "UsageNames.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "KeyFunctionLabel.h"
#include "ProgramFolder.h"
#include "TempFolder.h"

namespace {

using Strings = std::vector<std::string>;

class UsageNamesTest : public TempProgramFolder {};

TEST_F(UsageNamesTest, KeysAreReadAsNumbersAndTheFirstMatchWins) {
    Write("KeyBoardCode.ini",
          "; comment\r\n[Other]\r\n7=Not this one\r\n[keyboardcode]\r\n"
          "004=A\r\nabc=Not a number\r\n4=Second A\r\n 0x05 = B \r\n$06=C\r\n"
          "-1=Minus\r\n300=Too big\r\nnoequals\r\n7=\r\n4=Third A\r\n");
    Write("MediaKeyCode.ini",
          "[KeyBoardCode]\n1=Wrong section\n[ConsumerKeyCode]\n0233=Volume Up\n"
          "65535=Last\n65536=Beyond\n");
    UsageNames names;
    names.LoadConsumerKeyNames();
    names.LoadKeyboardKeyNames();

    EXPECT_EQ(names.KeyBoardCodeKeys(),
              (Strings{"004", "abc", "4", "0x05", "$06", "-1", "300", "7", "4"}));
    // A key written twice has the value of its first line, as the ini file reads it.
    EXPECT_EQ(names.KeyBoardCodeNames(), (Strings{"A", "Not a number", "Second A", "B", "C",
                                                  "Minus", "Too big", "", "Second A"}));
    EXPECT_EQ(names.KeyboardKeyName(4), "A");
    EXPECT_EQ(names.KeyboardKeyName(0), "Not a number");
    EXPECT_EQ(names.KeyboardKeyName(5), "B");
    EXPECT_EQ(names.KeyboardKeyName(6), "C");
    EXPECT_EQ(names.KeyboardKeyName(7), "");       // named, with an empty name
    EXPECT_EQ(names.KeyboardKeyName(44), "Err!");  // 300 does not wrap to a byte
    EXPECT_EQ(names.KeyboardKeyName(255), "Err!");

    EXPECT_EQ(names.MediaKeyCodeKeys(), (Strings{"0233", "65535", "65536"}));
    EXPECT_EQ(names.MediaKeyCodeNames(), (Strings{"Volume Up", "Last", "Beyond"}));
    EXPECT_EQ(names.ConsumerKeyName(233), "Volume Up");
    EXPECT_EQ(names.ConsumerKeyName(65535), "Last");
    EXPECT_EQ(names.ConsumerKeyName(0), "Err!");
    EXPECT_EQ(names.ConsumerKeyName(1), "Err!");
}

TEST_F(UsageNamesTest, MissingOrUnreadableFilesAndSectionsLeaveTheListsEmpty) {
    // No files at all.
    UsageNames names;
    names.LoadConsumerKeyNames();
    names.LoadKeyboardKeyNames();
    EXPECT_TRUE(names.MediaKeyCodeKeys().empty());
    EXPECT_TRUE(names.MediaKeyCodeNames().empty());
    EXPECT_TRUE(names.KeyBoardCodeKeys().empty());
    EXPECT_EQ(names.KeyboardKeyName(4), "Err!");
    EXPECT_EQ(names.ConsumerKeyName(0), "Err!");

    // A folder where the file should be, and a file without the section.
    std::filesystem::create_directory(dir_ / "KeyBoardCode.ini");
    Write("MediaKeyCode.ini", "[MediaKeyCode]\n233=Volume Up\n");
    names.LoadConsumerKeyNames();
    names.LoadKeyboardKeyNames();
    EXPECT_TRUE(names.MediaKeyCodeKeys().empty());
    EXPECT_TRUE(names.KeyBoardCodeKeys().empty());
    EXPECT_EQ(names.ConsumerKeyName(233), "Err!");
    EXPECT_EQ(names.KeyboardKeyName(0), "Err!");
}

// The files that ship next to the program.
class ShippedUsageNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(KV_PROGRAM_BIN);
        names_.LoadConsumerKeyNames();
        names_.LoadKeyboardKeyNames();
    }
    void TearDown() override { SetProgramFolder(""); }

    // Every key plain decimal, every usage once, every name given.
    static void ExpectWellFormed(const Strings& keys, const Strings& names) {
        ASSERT_EQ(keys.size(), names.size());
        std::set<long> usages;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const long usage = std::stol(keys[i]);
            EXPECT_EQ(std::to_string(usage), keys[i]);
            EXPECT_TRUE(usages.insert(usage).second) << "usage " << keys[i] << " twice";
            EXPECT_FALSE(names[i].empty()) << "usage " << keys[i] << " has no name";
        }
    }
    UsageNames names_;
};

TEST_F(ShippedUsageNamesTest, NameEveryKeyboardUsage) {
    ExpectWellFormed(names_.KeyBoardCodeKeys(), names_.KeyBoardCodeNames());
    for (int usage = 0x04; usage <= 0xE7; ++usage) {
        EXPECT_NE(names_.KeyboardKeyName(static_cast<std::uint8_t>(usage)), "Err!")
            << "usage " << usage;
    }
}

TEST_F(ShippedUsageNamesTest, NameTheCommonConsumerUsagesEachOnce) {
    ExpectWellFormed(names_.MediaKeyCodeKeys(), names_.MediaKeyCodeNames());
    EXPECT_GE(names_.MediaKeyCodeKeys().size(), 60u);
    // The picker lists these names; two alike could not be told apart.
    const Strings& list = names_.MediaKeyCodeNames();
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
    // Every consumer key that has a short label on the icon is named in words too.
    for (int usage = 0; usage <= 0x3FF; ++usage) {
        if (keyfunc::ConsumerKeyShortName(static_cast<std::uint16_t>(usage)) != "MK...") {
            EXPECT_NE(names_.ConsumerKeyName(static_cast<std::uint16_t>(usage)), "Err!")
                << "usage " << usage;
        }
    }
}

}  // namespace
