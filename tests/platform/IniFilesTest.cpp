/*
 * Tests TIniFile against files written into a fresh folder for each test. The tests cover lookup
 * of sections and keys in any case, parsing of integers, bools and floats with defaults, and float
 * text that follows a settable decimal separator. They also cover buffered writes, which keep the
 * file's other lines and its own line ends and reach disk on UpdateFile or when the object is
 * destroyed. The fixture sets the separator to '.' before each test and sets it again afterwards,
 * so a change made inside one test does not carry into the next.
 */
#include "vcl/IniFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "RunFolder.h"

namespace fs = std::filesystem;

namespace {

class IniFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // run_ is an optional so the folder object is made in SetUp and released in TearDown,
        // after the separator is set back.
        run_.emplace("ini_test");
        dir_ = run_->Path();
        SetIniDecimalSeparator('.');
    }
    void TearDown() override {
        SetIniDecimalSeparator('\0');
        run_.reset();
    }
    // Binary mode writes the text byte for byte, so \r and \r\n reach the file untranslated. The
    // full path is returned for the object under test.
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Binary mode keeps the line ends exactly as written, so they can be compared.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::optional<RunFolder> run_;
    fs::path dir_;
};

TEST_F(IniFilesTest, FindsSectionsAndKeysRegardlessOfCaseAndKeepsFileOrder) {
    TIniFile ini(Write("a.ini",
                       "\xEF\xBB\xBF; comment\r\n[Language]\r\n0002 = two\r\n 0001=one\r\n"
                       "0003=\"quoted\"\r\n0002=second two\r\n[other]\nx=1\n"));
    // The section is found in any case. Spaces around the key and around '=' are ignored, as "
    // 0001=one" shows, and so are the quotes around a value.
    EXPECT_EQ(ini.ReadString("LANGUAGE", "0001", "?"), "one");
    EXPECT_EQ(ini.ReadString("language", "0002", "?"), "two");  // first of two wins
    EXPECT_EQ(ini.ReadString("Language", "0003", "?"), "quoted");
    // A key that lives in another section is not seen here: x is in [other] only.
    EXPECT_EQ(ini.ReadString("Language", "x", "?"), "?");
    EXPECT_EQ(ini.ReadString("missing", "0001", "def"), "def");
    std::vector<std::string> keys;
    ini.ReadSection("Language", keys);
    // ReadSection lists keys in file order and keeps duplicates.
    EXPECT_EQ(keys, (std::vector<std::string>{"0002", "0001", "0003", "0002"}));
    // The vector still held four keys, so an unknown section must clear it rather than leave it as
    // it was.
    ini.ReadSection("nothing", keys);
    EXPECT_TRUE(keys.empty());
}

TEST_F(IniFilesTest, ReadsIntegersBoolsAndFloatsWithDefaults) {
    TIniFile ini(
        Write("n.ini",
              "[s]\ndec=-42\nhex=0x823FFF\ndollar=$FF\nneg1=$FFFFFFFF\nbad=12a\n"
              "big=2147483648\nempty=\nf=0.191666\nfc=0,35\nexp=1.5E-6\nb2=2\nbyes=yes\n"));
    EXPECT_EQ(ini.ReadInteger("s", "dec", 0), -42);
    // Both 0x and $ prefixes read as hex, and 0x823FFF is 8536063. $FFFFFFFF wraps to -1 in 32
    // bits.
    EXPECT_EQ(ini.ReadInteger("s", "hex", 0), 8536063);
    EXPECT_EQ(ini.ReadInteger("s", "dollar", 0), 255);
    EXPECT_EQ(ini.ReadInteger("s", "neg1", 0), -1);
    // "12a", 2147483648 (one past the largest int) and an empty value all give the default.
    EXPECT_EQ(ini.ReadInteger("s", "bad", 7), 7);
    EXPECT_EQ(ini.ReadInteger("s", "big", 7), 7);
    EXPECT_EQ(ini.ReadInteger("s", "empty", 7), 7);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f", 0), 0.191666);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "fc", 9), 9);  // written under a comma separator
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "exp", 0), 1.5e-6);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "empty", 3), 3);
    // A bool is read as a number, where nonzero means true. A missing key gives the default.
    EXPECT_TRUE(ini.ReadBool("s", "b2", false));
    EXPECT_FALSE(ini.ReadBool("s", "byes", false));  // not a number: the default
    EXPECT_TRUE(ini.ReadBool("s", "none", true));

    // The separator is read on every call, so the same object now takes "0,35" and rejects
    // "0.191666".
    SetIniDecimalSeparator(',');
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "fc", 9), 0.35);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("s", "f", 9), 9);
}

TEST_F(IniFilesTest, FloatsAreWrittenInGeneralFormat) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{0.191666, "0.191666"}, {0.35, "0.35"}, {1, "1"},
                 {200, "200"},           {-2.5, "-2.5"}, {0.00001, "0.00001"},
                 {1e-6, "1E-6"},         {1e15, "1E15"}, {123456789012345, "123456789012345"},
                 {0.1 + 0.2, "0.3"},     {0, "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TIniFile::FloatToText(c.value), c.text) << c.value;
        double back = -1;
        ASSERT_TRUE(TIniFile::TextToFloat(c.text, back));
        // The tolerance is relative, so 0 must come back exactly.
        EXPECT_NEAR(back, c.value, std::abs(c.value) * 1e-14);
    }
    SetIniDecimalSeparator(',');
    // Writing follows the separator too.
    EXPECT_EQ(TIniFile::FloatToText(0.35), "0,35");
}

TEST_F(IniFilesTest, WritingKeepsTheRestOfTheFile) {
    const std::string path =
        Write("w.ini", "; keep me\n[SkinCfg]\nSkinID=3\n\n[Language]\nName=English.ini\n");
    TIniFile ini(path);
    // The section and key are matched in any case, so this replaces SkinID in place and keeps its
    // spelling.
    ini.WriteInteger("skincfg", "skinid", 5);
    ini.WriteString("SkinCfg", "Extra", "x");
    ini.WriteBool("New", "On", true);
    ini.WriteFloat("New", "F", 0.5);
    EXPECT_EQ(ini.ReadInteger("SkinCfg", "SkinID", 0), 5);  // seen before the file has it
    ASSERT_TRUE(ini.UpdateFile());
    // A new key goes at the end of its section, before the blank line. A new section goes at the
    // end of the file, and true is written as 1.
    EXPECT_EQ(Slurp(path),
              "; keep me\n[SkinCfg]\nSkinID=5\nExtra=x\n\n[Language]\nName=English.ini\n"
              "[New]\nOn=1\nF=0.5\n");
    EXPECT_EQ(TIniFile(path).ReadInteger("SkinCfg", "SkinID", 0), 5);
}

TEST_F(IniFilesTest, AcceptsEveryLineEndAndKeepsTheFilesOwn) {
    struct Case {
        const char* name;
        const char* text;
        const char* written;
    } cases[] = {
        {"lf", "[a]\nk=1\n[b]\nk=2", "[a]\nk=1\nn=3\n[b]\nk=2\n"},
        {"crlf", "[a]\r\nk=1\r\n[b]\r\nk=2\r\n", "[a]\r\nk=1\r\nn=3\r\n[b]\r\nk=2\r\n"},
        {"cr", "[a]\rk=1\r[b]\rk=2\r", "[a]\rk=1\rn=3\r[b]\rk=2\r"},
        {"mixed", "[a]\rk=1\r\n[b]\nk=2", "[a]\rk=1\rn=3\r[b]\rk=2\r"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(std::string(c.name) + ".ini", c.text);
        {
            TIniFile ini(path);
            EXPECT_EQ(ini.ReadString("a", "k", "?"), "1") << c.name;
            EXPECT_EQ(ini.ReadString("b", "k", "?"), "2") << c.name;
            std::vector<std::string> sections;
            ini.ReadSections(sections);
            EXPECT_EQ(sections, (std::vector<std::string>{"a", "b"})) << c.name;
            ini.WriteInteger("a", "n", 3);
        }
        EXPECT_EQ(Slurp(path), c.written) << c.name;
    }
}

TEST_F(IniFilesTest, WritesReachTheFileOnceWhenUpdatedOrFreed) {
    const std::string path = Write("once.ini", "[a]\nk=1\n");
    {
        TIniFile ini(path);
        ini.WriteInteger("a", "k", 2);
        ini.WriteInteger("a", "m", 3);
        // Deleting a key that has a pending write removes it, so only m reaches the file.
        ini.DeleteKey("a", "k");
        EXPECT_EQ(Slurp(path), "[a]\nk=1\n");  // nothing written yet
        EXPECT_TRUE(ini.UpdateFile());
        EXPECT_EQ(Slurp(path), "[a]\nm=3\n");
        EXPECT_TRUE(ini.UpdateFile());  // nothing pending
        // These changes are never flushed by UpdateFile; only the destructor at the end of the
        // scope puts them on disk.
        ini.EraseSection("a");
        ini.WriteString("b", "x", "y");
    }
    EXPECT_EQ(Slurp(path), "[b]\nx=y\n");  // freed: put in place
    // No temporary file is left beside it.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir_)) {
        ++files;
    }
    // The one entry counted is once.ini itself.
    EXPECT_EQ(files, 1u);
}

TEST_F(IniFilesTest, WritingCreatesFolderAndFile) {
    const std::string path = (dir_ / "LedEffCfg" / "48000Config.ini").string();
    TIniFile ini(path);
    // A missing file and folder read as defaults, and the write creates both.
    EXPECT_EQ(ini.ReadInteger("SamplingRate", "Val", 44100), 44100);
    ini.WriteInteger("SamplingRate", "Val", 48000);
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(Slurp(path), "[SamplingRate]\nVal=48000\n");
}

TEST_F(IniFilesTest, SeesChangesMadeThroughAnotherObject) {
    const std::string path = Write("shared.ini", "[a]\nk=1\n");
    TIniFile reader(path);
    EXPECT_EQ(reader.ReadInteger("a", "k", 0), 1);
    // The temporary is destroyed at the end of this statement and writes 22. The reader must see
    // it, so its reads do not rely only on what it loaded when it was made.
    TIniFile(path).WriteInteger("a", "k", 22);
    EXPECT_EQ(reader.ReadInteger("a", "k", 0), 22);
}

TEST_F(IniFilesTest, AFailedWriteIsReportedAndLeavesTheFileAsItWas) {
    const std::string blocker = Write("plain", "x");
    TIniFile nested(blocker + "/sub/x.ini");  // a file stands where the folder should be
    nested.WriteInteger("a", "b", 1);
    // WriteFailed reflects the last UpdateFile, which reports the failure through its result.
    EXPECT_FALSE(nested.UpdateFile());
    EXPECT_TRUE(nested.WriteFailed());

    fs::create_directories(dir_ / "folder.ini");  // a folder stands where the file should be
    TIniFile ini((dir_ / "folder.ini").string());
    ini.WriteInteger("a", "b", 1);
    EXPECT_FALSE(ini.UpdateFile());
    EXPECT_TRUE(ini.WriteFailed());
    EXPECT_EQ(ini.ReadInteger("a", "b", 0), 1);  // still pending, for a later try
    fs::remove(dir_ / "folder.ini");
    EXPECT_TRUE(ini.UpdateFile());
    // Once the folder is gone, the pending write succeeds and WriteFailed is cleared.
    EXPECT_FALSE(ini.WriteFailed());
    EXPECT_EQ(Slurp((dir_ / "folder.ini").string()), "[a]\nb=1\n");
}

}  // namespace
