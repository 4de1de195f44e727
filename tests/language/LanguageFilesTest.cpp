// Guards the language files shipped in data/Language: every file must give the
// program a text for each id it looks up, nothing the program would never ask
// for, and description pieces that still read as sentences once joined.

#include "vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char kSection[] = "Language";

// Every text id that Keyvane looks up.
constexpr std::pair<int, int> kIdRanges[] = {
    {0, 7},     {10, 15},   {20, 32},   {40, 57},   {60, 67},   {70, 94},   {100, 117},
    {120, 130}, {140, 155}, {160, 170}, {200, 206}, {210, 211}, {220, 227}, {230, 313},
    {321, 324}, {330, 337}, {340, 345}, {500, 504}, {510, 512}, {520, 522}, {530, 533},
    {540, 566}, {570, 586}, {590, 605}, {610, 616}, {620, 628}, {630, 630}, {640, 647},
    {660, 663}, {670, 680}, {700, 702}, {710, 711}, {720, 726},
};

std::set<int> IdsInUse() {
    std::set<int> ids;
    for (auto [first, last] : kIdRanges) {
        for (int id = first; id <= last; ++id) {
            ids.insert(id);
        }
    }
    return ids;
}

std::string KeyOf(int id) {
    char key[16];
    std::snprintf(key, sizeof key, "%04u", static_cast<unsigned>(id));
    return key;
}

// The texts that take numbers (the hint formats of the custom-picture cells,
// the BMP size limit) and how many each takes; no other text may hold a '%'.
constexpr std::pair<int, int> kHintFormats[] = {{323, 1}, {324, 3}, {726, 1}};

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Returns the offset of the first bad byte, or npos.
std::size_t FirstBadUtf8(const std::string& bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        std::size_t len = 0;
        unsigned lo = 0x80;
        unsigned hi = 0xBF;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (i + len > n || s[i + 1] < lo || s[i + 1] > hi) {
            return i;
        }
        for (std::size_t k = 2; k < len; ++k) {
            if (s[i + k] < 0x80 || s[i + k] > 0xBF) {
                return i;
            }
        }
        i += len;
    }
    return std::string::npos;
}

std::vector<fs::path> LanguageFiles() {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(KV_LANGUAGE_DIR, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ini") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string FileNameForTest(const ::testing::TestParamInfo<fs::path>& info) {
    std::string name;
    for (char c : info.param.stem().string()) {
        if (std::isalnum(static_cast<unsigned char>(c))) {
            name += c;
        }
    }
    return name.empty() ? "File" + std::to_string(info.index) : name;
}

// How a key-function description is joined: text ids, and where a number or a
// usage name with its code ("A](0x04)") goes between them.
constexpr int kNumber = -1;
constexpr int kUsage = -2;

struct Join {
    int type;
    std::vector<int> parts;
};

const std::vector<Join> kJoins = {
    {2, {232, kUsage}},        {3, {233, kUsage}},
    {4, {234, kNumber}},       {4, {235, kNumber}},
    {5, {236, kNumber, 237}},  {6, {238, kNumber}},
    {8, {241, kNumber, 243}},  {8, {242, kNumber, 243}},
    {10, {246, kNumber, 248}}, {10, {247, kNumber, 248}},
    {12, {251, kNumber, 253}}, {12, {252, kNumber, 253}},
    {14, {256, kNumber, 258}}, {14, {257, kNumber, 258}},
    {16, {261, kNumber, 263}}, {16, {262, kNumber, 263}},
    {17, {264, kNumber, 266}}, {17, {265, kNumber, 266}},
    {18, {267, kNumber, 268}}, {19, {269, kNumber, 270, kNumber, 271}},
    {20, {272, kNumber, 273}}, {21, {274, kNumber, 275, kNumber, 276}},
    {22, {277, kNumber, 278}}, {23, {279, kUsage}},
    {24, {280, kUsage}},       {25, {281, kUsage}},
    {26, {282, kUsage}},       {30, {286, kNumber}},
    {33, {289, kNumber}},      {36, {292, kNumber, 294}},
    {36, {293, kNumber, 294}}, {37, {295, kNumber, 296}},
    {38, {297, kNumber, 298}}, {39, {299, kNumber, 300, kNumber}},
};

bool IsAsciiAlnum(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

class LanguageFileTest : public ::testing::TestWithParam<fs::path> {
protected:
    LanguageFileTest() : ini_(GetParam().string()) {}

    // The text as the program reads it: quotes taken off, "" when the key is missing.
    std::string Text(int id) { return ini_.ReadString(kSection, KeyOf(id), ""); }

    TIniFile ini_;
};

TEST(LanguageFolder, ShipsEnglishAndSimplifiedChinese) {
    const fs::path folder(KV_LANGUAGE_DIR);
    EXPECT_TRUE(fs::is_regular_file(folder / "English.ini"));
    EXPECT_TRUE(fs::is_regular_file(folder / fs::path(u8"简体中文.ini")));
}

TEST_P(LanguageFileTest, IsValidUtf8) {
    std::ifstream in(GetParam(), std::ios::binary);
    ASSERT_TRUE(in);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(FirstBadUtf8(bytes), std::string::npos);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
}

TEST_P(LanguageFileTest, HoldsExactlyTheIdsInUse) {
    std::vector<std::string> sections;
    ini_.ReadSections(sections);
    EXPECT_EQ(sections, std::vector<std::string>{kSection});

    std::vector<std::string> keys;
    ini_.ReadSection(kSection, keys);
    std::set<int> found;
    for (const std::string& key : keys) {
        const bool fourDigits = key.size() == 4 && std::all_of(key.begin(), key.end(), [](char c) {
                                    return std::isdigit(static_cast<unsigned char>(c)) != 0;
                                });
        if (!fourDigits) {
            ADD_FAILURE() << "key \"" << key << "\" is not a four-digit text id";
            continue;
        }
        EXPECT_TRUE(found.insert(std::stoi(key)).second) << "key " << key << " appears twice";
    }

    const std::set<int> wanted = IdsInUse();
    ASSERT_EQ(wanted.size(), 380u);
    for (int id : wanted) {
        EXPECT_TRUE(found.count(id)) << "text " << KeyOf(id) << " is missing";
    }
    for (int id : found) {
        EXPECT_TRUE(wanted.count(id)) << "text " << KeyOf(id) << " is never used";
    }
}

TEST_P(LanguageFileTest, EveryTextIsShownAsWritten) {
    for (int id : IdsInUse()) {
        const std::string text = Text(id);
        EXPECT_FALSE(text.empty()) << "text " << KeyOf(id) << " is empty";
        // Captions would turn an ampersand into a shortcut mark.
        EXPECT_EQ(text.find('&'), std::string::npos) << "text " << KeyOf(id) << ": " << text;

        int numbers = 0;
        for (auto [format, count] : kHintFormats) {
            if (format == id) {
                numbers = count;
            }
        }
        std::size_t percents = 0;
        std::size_t directives = 0;
        for (std::size_t at = text.find('%'); at != std::string::npos;
             at = text.find('%', at + 1)) {
            ++percents;
            directives += text.compare(at, 2, "%d") == 0 ? 1 : 0;
        }
        EXPECT_EQ(percents, static_cast<std::size_t>(numbers))
            << "text " << KeyOf(id) << ": " << text;
        EXPECT_EQ(directives, static_cast<std::size_t>(numbers))
            << "text " << KeyOf(id) << ": " << text;
    }
}

// Joins every description that carries a number or a usage name the way the
// program does, and checks the seams: a number never runs into a letter or a
// digit of a piece, a usage name sits in the brackets that the program closes
// with "](", and no blanks are doubled or left at either end.
TEST_P(LanguageFileTest, DescriptionPiecesJoinIntoReadableText) {
    for (const Join& join : kJoins) {
        std::string joined;
        std::vector<std::pair<std::size_t, std::size_t>> numbers;  // offset, length
        int nextNumber = 5;
        for (int part : join.parts) {
            if (part == kNumber) {
                const std::string number = std::to_string(nextNumber);
                nextNumber = 16;
                numbers.emplace_back(joined.size(), number.size());
                joined += number;
            } else if (part == kUsage) {
                EXPECT_TRUE(!joined.empty() && joined.back() == '[')
                    << "type " << join.type << ": the text before the usage name must end with '['";
                joined += "A](0x04)";
            } else {
                joined += Text(part);
            }
        }
        SCOPED_TRACE("type " + std::to_string(join.type) + ": \"" + joined + "\"");

        for (auto [offset, length] : numbers) {
            EXPECT_FALSE(offset > 0 && IsAsciiAlnum(joined[offset - 1]));
            EXPECT_FALSE(offset + length < joined.size() && IsAsciiAlnum(joined[offset + length]));
        }
        EXPECT_EQ(std::count(joined.begin(), joined.end(), '['),
                  std::count(joined.begin(), joined.end(), ']'));
        EXPECT_EQ(joined.find("  "), std::string::npos);
        EXPECT_FALSE(std::isspace(static_cast<unsigned char>(joined.front())));
        EXPECT_FALSE(std::isspace(static_cast<unsigned char>(joined.back())));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LanguageFileTest, ::testing::ValuesIn(LanguageFiles()),
                         FileNameForTest);

}  // namespace
