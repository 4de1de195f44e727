// Configuration-area files: what a save writes, what a load takes, and that
// every failure leaves the area in memory and any old file as they were.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "AreaFiles.h"
#include "FileSizeLimit.h"
#include "KeyvaneFixture.h"
#include "vcl/Dialogs.h"

namespace {

namespace fs = std::filesystem;

// The five kinds that the round-trip and bad-file tests walk through. The table test further down
// lists exact magics and sizes for the first four only.
const AreaFileKind kKinds[] = {kFunctionLayerFile, kTriggerLayerFile, kMacroGroupFile, kLockKeyFile,
                               kHwConfigFile};

// Each byte is i*7 + seed cut to eight bits, so seed 3 gives 3, 10, 17 and so on, wrapping past
// 255. Different seeds give different contents of the same length. Only the seed's low byte
// matters, so seeding with a kind's magic gives each kind its own area.
std::vector<std::uint8_t> Pattern(std::size_t size, int seed) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed));
    }
    return bytes;
}

// Puts the low byte first, so the two bytes are little-endian: a magic of 0x8610 becomes the bytes
// 10 86, which are the bytes the table test expects for function layers.
std::string Magic(std::uint16_t magic) {
    return {static_cast<char>(magic & 0xFF), static_cast<char>(magic >> 8)};
}

// The expected image of a file: the two magic bytes, then the area as it stands, with no length
// field or trailer.
std::string FileOf(const AreaFileKind& kind, const std::vector<std::uint8_t>& area) {
    return Magic(kind.Magic) + std::string(area.begin(), area.end());
}

// Adds two helpers: full paths inside the fixture's folder_ for the code under test, and a listing
// of that folder. ReadFile and WriteFile are called with bare names.
class AreaFiles : public KeyvaneFixture {
protected:
    std::string Path(const std::string& name) { return (folder_ / name).string(); }
    // Sorted names of everything in the folder except "Language". Comparing this list with one
    // expected name catches any temporary or extra file that a save leaves behind.
    std::vector<std::string> FolderEntries() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (entry.path().filename() != "Language") {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AreaFiles, SaveWritesMagicAndAreaAndLoadTakesItBack) {
    for (const AreaFileKind& kind : kKinds) {
        // Seeding with the kind's magic makes each kind's area differ from the seed-1 content
        // written over it below.
        const std::vector<std::uint8_t> area = Pattern(kind.Size, kind.Magic);
        const std::string name = std::string("area.") + kind.Extension;
        ASSERT_EQ(WriteAreaFile(Path(name), kind, area.data()), AreaFileResult::Ok);
        EXPECT_EQ(ReadFile(name), FileOf(kind, area)) << kind.Extension;
        EXPECT_EQ(FolderEntries(), std::vector<std::string>{name});  // no temporary left

        // Saving again replaces the file; bytes after the area are ignored.
        WriteFile(name, FileOf(kind, Pattern(kind.Size, 1)) + std::string(100, 'x'));
        // The buffer starts zeroed and holds exactly Size bytes. The Ok read must fill it with the
        // seed-1 pattern, and the 100 trailing 'x' bytes have nowhere to go.
        std::vector<std::uint8_t> loaded(kind.Size, 0);
        ASSERT_EQ(ReadAreaFile(Path(name), kind, loaded.data()), AreaFileResult::Ok);
        EXPECT_EQ(loaded, Pattern(kind.Size, 1)) << kind.Extension;
        // The file on disk is now 100 bytes longer than a save writes. A save that only overwrote
        // in place would keep those bytes, so the exact comparison after it proves the file is
        // replaced.
        ASSERT_EQ(WriteAreaFile(Path(name), kind, area.data()), AreaFileResult::Ok);
        EXPECT_EQ(ReadFile(name), FileOf(kind, area)) << kind.Extension;
        // Removed so that the next kind's FolderEntries check sees only its own file.
        fs::remove(folder_ / name);
    }
    // The filter keeps the dialog's form: pairs of description and pattern, all joined by '|'.
    EXPECT_EQ(AreaFileFilter(kFunctionLayerFile),
              "FuncLayerData(*.FLCfg)|*.FLCfg|All file(*.*)|*.*");
}

// Each kind's file as the keyboard's other tools read it: its magic number's
// two bytes, then exactly its area; and the dialogs' filter for it.
TEST_F(AreaFiles, EachKindHasItsOwnMagicSizeAndFilter) {
    struct Case {
        const AreaFileKind& kind;
        const char* magic;
        std::size_t size;
        const char* filter;
    };
    // The magic strings are written out byte by byte, so a magic stored in the wrong order, or a
    // size off by one, fails here even when writing and reading agree with each other.
    const Case cases[] = {
        {kFunctionLayerFile, "\x10\x86", 1408, "FuncLayerData(*.FLCfg)|*.FLCfg|All file(*.*)|*.*"},
        {kTriggerLayerFile, "\x11\x86", 2832, "TrigLayerData(*.TLCfg)|*.TLCfg|All file(*.*)|*.*"},
        {kMacroGroupFile, "\x12\x86", 2048, "MacroData(*.MCfg)|*.MCfg|All file(*.*)|*.*"},
        {kLockKeyFile, "\x13\x86", 1024, "KeyLockData(*.KCfg)|*.KCfg|All file(*.*)|*.*"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> area = Pattern(c.size, 4);
        // The same name is reused for every kind, so each save must replace the previous kind's
        // longer or shorter file.
        ASSERT_EQ(WriteAreaFile(Path("kind"), c.kind, area.data()), AreaFileResult::Ok);
        EXPECT_EQ(ReadFile("kind"), std::string(c.magic, 2) + std::string(area.begin(), area.end()))
            << c.filter;
        EXPECT_EQ(AreaFileFilter(c.kind), c.filter);
    }
}

TEST_F(AreaFiles, ABadFileLeavesTheAreaAsItWas) {
    // Opening a FIFO for reading waits for a writer. The FIFO cases below therefore expect
    // ReadAreaFile to return CannotOpen rather than hang. A directory named "folder" must be
    // refused the same way.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    fs::create_directory(folder_ / "folder");
    for (const AreaFileKind& kind : kKinds) {
        // Another kind's file of the right length.
        const AreaFileKind& other = &kind == &kKinds[0] ? kKinds[1] : kKinds[0];
        // A correct file for this kind. Its prefixes make the "one", "magic only" and "short"
        // cases.
        const std::string right = FileOf(kind, Pattern(kind.Size, 3));
        struct Case {
            const char* name;
            std::string content;
            bool create;
            AreaFileResult result;
        };
        // The cut-off files are sorted by length. An empty or one-byte file cannot hold the two
        // magic bytes and counts as WrongMagic. Two bytes, or Size+1 bytes (one short of the whole
        // file), count as TooShort. "swapped" carries the right two bytes in reverse order.
        const Case cases[] = {
            {"other", Magic(other.Magic) + std::string(kind.Size, '\1'), true,
             AreaFileResult::WrongMagic},
            {"swapped",
             Magic(static_cast<std::uint16_t>((kind.Magic >> 8) | (kind.Magic << 8))) +
                 std::string(kind.Size, '\1'),
             true, AreaFileResult::WrongMagic},
            {"empty", "", true, AreaFileResult::WrongMagic},
            {"one", right.substr(0, 1), true, AreaFileResult::WrongMagic},
            {"magic only", right.substr(0, 2), true, AreaFileResult::TooShort},
            {"short", right.substr(0, right.size() - 1), true, AreaFileResult::TooShort},
            {"missing", "", false, AreaFileResult::CannotOpen},
            {"fifo", "", false, AreaFileResult::CannotOpen},
            {"folder", "", false, AreaFileResult::CannotOpen},
        };
        // Files of the same name from the previous kind are overwritten by WriteFile. The
        // "missing", "fifo" and "folder" entries are never written.
        for (const Case& c : cases) {
            if (c.create) {
                WriteFile(c.name, c.content);
            }
            // The area is refilled with seed 9 before every read. The check after the read proves
            // that no failing read writes any byte, including TooShort, where most of the area is
            // present in the file.
            std::vector<std::uint8_t> area = Pattern(kind.Size, 9);
            EXPECT_EQ(ReadAreaFile(Path(c.name), kind, area.data()), c.result)
                << kind.Extension << " " << c.name;
            EXPECT_EQ(area, Pattern(kind.Size, 9)) << kind.Extension << " " << c.name;
        }
    }
    // The text ids each failure is shown with. The dialog test below looks up 227 for a cut-off
    // file and 223 for a save into a missing folder.
    EXPECT_EQ(AreaFileText(AreaFileResult::CannotCreate), 223);
    EXPECT_EQ(AreaFileText(AreaFileResult::CannotOpen), 225);
    EXPECT_EQ(AreaFileText(AreaFileResult::WrongMagic), 226);
    EXPECT_EQ(AreaFileText(AreaFileResult::TooShort), 227);
}

TEST_F(AreaFiles, AFailedSaveKeepsTheOldFile) {
    const std::string old = "old file, as it was";
    WriteFile("kept.FLCfg", old);
    const std::vector<std::uint8_t> area = Pattern(kFunctionLayerFile.Size, 5);
    {
        // The limit lasts only for this block. The function layer file is 1410 bytes (2 magic +
        // 1408), which is over the 512 allowed, so the save must end in CannotCreate with the old
        // file untouched and no temporary file left.
        FileSizeLimit full(512);
        EXPECT_EQ(WriteAreaFile(Path("kept.FLCfg"), kFunctionLayerFile, area.data()),
                  AreaFileResult::CannotCreate);
    }
    EXPECT_EQ(ReadFile("kept.FLCfg"), old);
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"kept.FLCfg"});

    EXPECT_EQ(WriteAreaFile(Path("no such folder/a.FLCfg"), kFunctionLayerFile, area.data()),
              AreaFileResult::CannotCreate);

    if (::geteuid() != 0) {  // permissions do not stop the superuser
        fs::create_directory(folder_ / "ro");
        std::ofstream(folder_ / "ro" / "kept.FLCfg") << old;
        // Only the folder loses its write bit. Owner read and exec still let the file be found and
        // read.
        fs::permissions(folder_ / "ro", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(WriteAreaFile(Path("ro/kept.FLCfg"), kFunctionLayerFile, area.data()),
                  AreaFileResult::CannotCreate);
        // Full access is restored before reading the file back, so the folder can be changed again
        // afterwards.
        fs::permissions(folder_ / "ro", fs::perms::owner_all);
        EXPECT_EQ(ReadFile("ro/kept.FLCfg"), old);
    }
}

// The dialogs and the messages around the plain reader and writer.
TEST_F(AreaFiles, DialogsAndMessages) {
    WriteFile("Skin.ini", "[Language]\nName=English.ini\n");
    TMainForm& form = Start();
    std::vector<std::uint8_t> area = Pattern(kMacroGroupFile.Size, 2);

    // Queues the path that the next file dialog answers with. In the cancel step, where nothing is
    // queued, both dialogs come back cancelled.
    modal_.AnswerFile(Path("m.MCfg"));
    form.SaveAreaFile(kMacroGroupFile, area.data());
    // A successful save logs only its dialog; no message box follows.
    ASSERT_EQ(modal_.Log().size(), 1u);
    const FileDialogRequest& save = modal_.Log()[0].FileRequest;
    EXPECT_EQ(save.DialogKind, FileDialogRequest::Save);
    EXPECT_EQ(save.Title, "Set a File Name...");
    EXPECT_EQ(save.DefaultExt, "MCfg");
    EXPECT_EQ(save.FileName, "");
    // The VCL FilterIndex counts from 1, so this selects the MacroData pair, the first of the two
    // filters.
    EXPECT_EQ(save.FilterIndex, 1);
    ASSERT_EQ(save.Filters.size(), 2u);
    EXPECT_EQ(save.Filters[0].Description, "MacroData(*.MCfg)");
    EXPECT_EQ(save.Filters[0].Pattern, "*.MCfg");
    EXPECT_EQ(save.Filters[1].Description, "All file(*.*)");
    EXPECT_EQ(ReadFile("m.MCfg"), FileOf(kMacroGroupFile, area));

    modal_.ClearLog();
    std::vector<std::uint8_t> target(kMacroGroupFile.Size, 0);
    modal_.AnswerFile(Path("m.MCfg"));
    EXPECT_TRUE(form.LoadAreaFile(kMacroGroupFile, target.data()));
    EXPECT_EQ(target, area);
    ASSERT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(modal_.Log()[0].FileRequest.DialogKind, FileDialogRequest::Open);
    EXPECT_EQ(modal_.Log()[0].FileRequest.Title, "Select a File...");
    EXPECT_TRUE(modal_.Log()[0].FileRequest.FileMustExist);

    // Cancel: nothing shown after the dialog, nothing changed.
    modal_.ClearLog();
    EXPECT_FALSE(form.LoadAreaFile(kMacroGroupFile, target.data()));
    form.SaveAreaFile(kMacroGroupFile, target.data());
    // One log entry per cancelled dialog, and no message box after either.
    EXPECT_EQ(modal_.Log().size(), 2u);

    // A failure: its text under caption 224, OK only.
    modal_.ClearLog();
    // 1000 bytes of a 2050-byte macro file (2 + 2048), so the read ends in TooShort, which is
    // shown as text 227.
    WriteFile("short.MCfg", FileOf(kMacroGroupFile, area).substr(0, 1000));
    modal_.AnswerFile(Path("short.MCfg"));
    // The 0x55 fill shows that the failed load leaves the target as it was.
    target.assign(target.size(), 0x55);
    EXPECT_FALSE(form.LoadAreaFile(kMacroGroupFile, target.data()));
    EXPECT_EQ(target, std::vector<std::uint8_t>(target.size(), 0x55));
    // Entry 0 is the open dialog and entry 1 is the message box that reports the failure.
    ASSERT_EQ(modal_.Log().size(), 2u);
    const MessageBoxRequest& box = modal_.Log()[1].BoxRequest;
    EXPECT_EQ(box.Text, form.LookupText(227));
    EXPECT_EQ(box.Caption, form.LookupText(224));
    EXPECT_EQ(box.Flags, MB_OK);

    modal_.ClearLog();
    // A missing parent folder makes the save end in CannotCreate, shown as text 223 with no other
    // box.
    modal_.AnswerFile(Path("no such folder/m.MCfg"));
    form.SaveAreaFile(kMacroGroupFile, area.data());
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{form.LookupText(223)});
}

}  // namespace
