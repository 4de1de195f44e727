// The macro and lock-key tabs' files: a save writes the shown area, a load
// replaces it and shows it, and a refused file changes nothing.
#include <functional>

#include "AreaFiles.h"
#include "EditorListFixture.h"

namespace {

// FileEditor holds what differs between the two tabs: the save and load buttons as member
// pointers, the file kind whose Size and Magic the tests use, and three accessors, so each test
// body runs once per tab.
struct FileEditor {
    const char* Name;
    TButton* TMainForm::*Save;
    TButton* TMainForm::*Load;
    AreaFileKind Kind;
    std::function<std::uint8_t*(TMainForm&)> Area;  // the area the buttons act on
    std::function<void(TMainForm&)> Show;           // puts that area on screen
    std::function<std::string(TMainForm&)> Cell;    // a cell that shows byte 0 on
};

// The macro tab shows group 7 only after the combo box selects it and its change handler runs. The
// lock-key table has no such choice, so its Show does nothing.
const FileEditor kEditors[] = {
    {"macro", &TMainForm::Button15, &TMainForm::Button16, kMacroGroupFile,
     [](TMainForm& form) { return form.MacroGroup[7].data(); },
     [](TMainForm& form) {
         form.ComboBox4->SetItemIndex(7);
         form.ComboBox4Change(form.ComboBox4);
     },
     [](TMainForm& form) { return form.MacroEdit->Cell(0, 1); }},
    {"lock key", &TMainForm::Button19, &TMainForm::Button20, kLockKeyFile,
     [](TMainForm& form) { return form.LockKeyTable.data(); }, [](TMainForm&) {},
     [](TMainForm& form) { return form.LockKeyEdit->Cell(0, 1); }},
};

using EditorFiles = EditorListFixture;

TEST_F(EditorFiles, SaveWritesTheShownAreaAndLoadShowsWhatItTook) {
    for (const FileEditor& editor : kEditors) {
        TMainForm& form = StartWith();
        editor.Show(form);
        std::uint8_t* area = editor.Area(form);
        for (std::uint32_t i = 0; i < editor.Kind.Size; ++i) {
            // Each byte holds i * 3 truncated to a byte, so it differs from a zeroed area; for
            // example, byte 100 holds 300 mod 256 = 44.
            area[i] = static_cast<std::uint8_t>(i * 3);
        }
        const std::string bytes(reinterpret_cast<const char*>(area), editor.Kind.Size);
        // The magic goes into the file low byte first, then high byte, ahead of the area's bytes.
        const std::string magic{static_cast<char>(editor.Kind.Magic & 0xFF),
                                static_cast<char>(editor.Kind.Magic >> 8)};
        const std::string path = (folder_ / "area.bin").string();
        modal_.AnswerFile(path);
        Press(form.*editor.Save);
        EXPECT_EQ(ReadFile("area.bin"), magic + bytes) << editor.Name;

        // A key press of usage 4 (a macro step) or the keyboard usage 0x17
        // (a lock key) first: shown in words once loaded.
        WriteFile("area.bin", magic + std::string("\x17\x04", 2) +
                                  std::string(editor.Kind.Size - 2, '\0') + "tail");
        // The file written above holds the magic, Size bytes and a four-byte tail. The test
        // expects the last area byte to stay 0, the tail to be dropped, and no message box to
        // appear.
        modal_.AnswerFile(path);
        Press(form.*editor.Load);
        EXPECT_EQ(area[0], 0x17) << editor.Name;
        EXPECT_EQ(area[1], 4) << editor.Name;
        EXPECT_EQ(area[editor.Kind.Size - 1], 0) << editor.Name;
        // A non-empty cell shows that the load also refreshed the screen, not only the bytes.
        EXPECT_NE(editor.Cell(form), "") << editor.Name;
        EXPECT_TRUE(modal_.BoxTexts().empty()) << editor.Name;
    }
}

TEST_F(EditorFiles, ARefusedOrCancelledLoadChangesNothing) {
    struct Case {
        const char* Content;  // null: no file
        std::size_t Length;
        AreaFileResult Result;
    };
    // The cases are: no file at all, a wrong two-byte magic, and a single byte that is too short
    // even for the magic. A null Content becomes an empty string, which the loop below takes as
    // "write no file".
    const Case cases[] = {
        {nullptr, 0, AreaFileResult::CannotOpen},
        {"\x99\x99", 2, AreaFileResult::WrongMagic},
        {"\x12", 1, AreaFileResult::WrongMagic},
    };
    for (const FileEditor& editor : kEditors) {
        TMainForm& form = StartWith();
        editor.Show(form);
        std::uint8_t* area = editor.Area(form);
        // Two non-zero bytes make `before` differ from a zeroed area, so any bytes a refused load
        // wrote would show.
        area[0] = 2;
        area[1] = 5;
        const std::string before(reinterpret_cast<const char*>(area), editor.Kind.Size);
        const std::string cell = editor.Cell(form);
        const std::string magic{static_cast<char>(editor.Kind.Magic & 0xFF),
                                static_cast<char>(editor.Kind.Magic >> 8)};
        std::vector<std::pair<std::string, int>> files;
        for (const Case& c : cases) {
            files.emplace_back(c.Content == nullptr ? "" : std::string(c.Content, c.Length),
                               AreaFileText(c.Result));
        }
        // The right magic but one byte fewer than Size must be refused as too short.
        files.emplace_back(magic + std::string(editor.Kind.Size - 1, '\x01'),
                           AreaFileText(AreaFileResult::TooShort));
        for (const auto& [content, text] : files) {
            // The file is removed for each case, so the no-file case cannot find the previous
            // case's content.
            std::filesystem::remove(folder_ / "bad.bin");
            if (!content.empty()) {
                WriteFile("bad.bin", content);
            }
            modal_.ClearLog();
            modal_.AnswerFile((folder_ / "bad.bin").string());
            Press(form.*editor.Load);
            EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(text)}) << editor.Name;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(area), editor.Kind.Size), before)
                << editor.Name << " " << text;
            EXPECT_EQ(editor.Cell(form), cell) << editor.Name;
        }
        modal_.ClearLog();
        // The log holds only the file dialog: a cancelled load shows no message box.
        Press(form.*editor.Load);  // the dialog cancelled
        EXPECT_EQ(modal_.Log().size(), 1u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(area), editor.Kind.Size), before);
    }
}

}  // namespace
