// Writes PNG screenshots of Keyvane's main window: several window styles,
// both languages, 96 and 144 pixels per inch, the system tab and the
// designed start tab; then the key-function picker (each tab) and the number
// and time pickers in both languages at 96 and 144 pixels per inch, and the
// macro and lock-key tabs with data likewise. Runs without a display.
//
//   keyvane_screenshots <output folder>
//
// The language files come from the Language folder next to the program when
// it holds any, else from the test fixtures.
#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuncSelect.h"
#include "MainForm.h"
#include "NumSelect.h"
#include "TimeSelect.h"
#include "ProgramFolder.h"
#include "Screen.h"
#include "WindowStyles.h"
#include "vcl/IniFiles.h"
#include "vcl/Mouse.h"
#include "vcl/ScriptedModal.h"
#include "win/Messages.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    int ppi;
    const char* style;
    const char* language;
    bool systemTab;
};

const Shot kShots[] = {
    {96, "System", "English", true},
    {96, "System", "简体中文", true},
    {96, "System", "English", false},
    {144, "System", "English", true},
    {144, "Graphite Night", "简体中文", true},
    {96, "Porcelain", "English", true},
    {96, "Graphite Night", "English", true},
    {96, "Sandstone", "简体中文", true},
    {96, "Midnight Blue", "English", true},
    {96, "Mint Frost", "English", true},
    {96, "High Contrast", "English", true},
    {96, "Steel", "English", true},
    {96, "Dusk", "English", true},
    {144, "Rose Petal", "English", true},
};

int StyleIndex(const std::string& name) {
    if (name == TStyleManager::SystemStyleName) {
        return 0;
    }
    const auto& styles = WindowStyles();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        if (styles[i].Name == name) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

std::string FileName(const Shot& shot) {
    std::string name = std::string(shot.style) + "_" + shot.language + "_" +
                       std::to_string(shot.ppi) + (shot.systemTab ? "_system" : "_start") + ".png";
    for (char& c : name) {
        if (c == ' ') {
            c = '-';
        }
    }
    return name;
}

void Save(QWidget* widget, const fs::path& file) {
    ProcessMessages();
    const QImage image = widget->grab().toImage();
    if (!image.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    } else {
        std::printf("%s (%dx%d)\n", file.c_str(), image.width(), image.height());
    }
}

// The pickers as a user meets them: the key-function picker in the macro
// mode (all five tabs) with a keyboard that reported 40 scan entries and 15
// effects, the number picker of a repeat count, the time picker of a
// two-in-one time.
void ShootPickers(const fs::path& folder, const fs::path& output) {
    SetCursorPosOverride(TPoint{400, 300});
    for (int ppi : {96, 144}) {
        for (const char* language : {"English", "简体中文"}) {
            {
                TIniFile skin((folder / "Skin.ini").string());
                skin.WriteInteger("SkinCfg", "SkinID", 0);
                skin.WriteString("Language", "Name", std::string(language) + ".ini");
            }
            SetScreenPixelsPerInch(ppi, ppi);
            auto* form = new TMainForm(nullptr);
            form->HwConfigImage[kKeyScanCountOffset] = 40;
            form->LightingBlock[lighting::kEffectCount] = 15;
            const std::string suffix = std::string("_") + language + "_" + std::to_string(ppi) + ".png";
            std::uint8_t target[4] = {};
            {
                TFuncSel picker(form, form, target, 2);
                picker.Show();
                TTabSheet* sheets[] = {picker.TabSheet1, picker.TabSheet2, picker.TabSheet3,
                                       picker.TabSheet4, picker.TabSheet5};
                for (int i = 0; i < 5; ++i) {
                    picker.PageControl1->SetActivePage(sheets[i]);
                    Save(picker.Widget(), output / ("picker_tab" + std::to_string(i + 1) + suffix));
                }
            }
            int number = 0;
            {
                TnSelect numbers(form, 13, 10, 0, 127, &number, form->DpiScale);
                numbers.Show();
                Save(numbers.Widget(), output / ("number_picker" + suffix));
            }
            {
                TTSel time(form, 10, 1000, &number);
                time.Show();
                Save(time.Widget(), output / ("time_picker" + suffix));
                time.Edit1->SetText("2000");
                Save(time.Widget(), output / ("time_picker_invalid" + suffix));
            }
            form->Close();
            delete form;
        }
    }
    SetCursorPosOverride(std::nullopt);
}

// The macro and lock-key tabs holding what a user typically has: a macro
// that types "Hi" with a pause, and lock groups of keyboard and media keys.
void ShootEditorLists(const fs::path& folder, const fs::path& output) {
    const std::uint8_t steps[][4] = {
        {KF_KEY_PRESS, 0xE1, 0, 0},   {KF_KEY_PRESS, 0x0B, 0, 0},   {KF_KEY_RELEASE, 0x0B, 0, 0},
        {KF_KEY_RELEASE, 0xE1, 0, 0}, {KF_DELAY, 20, 0, 0},         {KF_KEY_PRESS, 0x0C, 0, 0},
        {KF_KEY_RELEASE, 0x0C, 0, 0}, {KF_MEDIA_PRESS, 0xE9, 0, 0}, {KF_MEDIA_RELEASE, 0xE9, 0, 0},
        {KF_MACRO_JUMP, 0, 2, 0},     {KF_MACRO_STOP, 0, 0, 0},
    };
    const std::uint16_t lockKeys[][kLockKeysPerGroup] = {
        {0xE3, 0xE7},
        {0x39, 0x53, 0x47},
        {0x80E9, 0x80EA, 0x80E2, 0x80CD, 0x80B5, 0x80B6},
        {0x04, 0x16, 0x07, 0x1A, 0x2C, 0x2B, 0x29, 0x3A},
    };
    for (int ppi : {96, 144}) {
        for (const char* language : {"English", "简体中文"}) {
            {
                TIniFile skin((folder / "Skin.ini").string());
                skin.WriteInteger("SkinCfg", "SkinID", 0);
                skin.WriteString("Language", "Name", std::string(language) + ".ini");
            }
            SetScreenPixelsPerInch(ppi, ppi);
            auto* form = new TMainForm(nullptr);
            for (std::size_t i = 0; i < std::size(steps); ++i) {
                std::copy(std::begin(steps[i]), std::end(steps[i]),
                          form->MacroGroup[0].begin() + static_cast<std::ptrdiff_t>(4 * i));
            }
            form->ComboBox4Change(form->ComboBox4);
            for (int group = 0; group < static_cast<int>(std::size(lockKeys)); ++group) {
                for (int key = 0; key < kLockKeysPerGroup; ++key) {
                    PutLockKey(form->LockKeyTable, group, key,
                               lockKeys[static_cast<std::size_t>(group)][key]);
                }
            }
            form->RefreshLockKeyEdit();
            form->MacroEdit->SetItemIndex(4);
            form->LockKeyEdit->SetItemIndex(2);
            const std::string suffix =
                std::string("_") + language + "_" + std::to_string(ppi) + ".png";
            form->Show();
            for (TTabSheet* sheet : {form->TabSheet9, form->TabSheet8}) {
                form->PageControl1->SetActivePage(sheet);
                form->PageControl1Change(form->PageControl1);
                Save(form->Widget(),
                     output / ((sheet == form->TabSheet9 ? "macros" : "lock_keys") + suffix));
            }
            form->Close();
            delete form;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const fs::path output = argv[1];
    TApplication application(argc, argv);
    ScriptedModal answerer;
    fs::create_directories(output);

    fs::path languages = fs::path(ProgramFolder()) / "Language";
    std::error_code error;
    if (fs::is_empty(languages, error) || error) {
        languages = KV_FIXTURE_LANGUAGES;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("keyvane_shots_" + std::to_string(getpid()));
    fs::remove_all(folder, error);
    fs::create_directories(folder / "Language");
    for (const auto& file : fs::directory_iterator(languages)) {
        fs::copy_file(file.path(), folder / "Language" / file.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    // The usage names fill the picker's consumer list.
    for (const char* names : {"MediaKeyCode.ini", "KeyBoardCode.ini"}) {
        const fs::path source = fs::path(ProgramFolder()) / names;
        if (fs::exists(source, error)) {
            fs::copy_file(source, folder / names, fs::copy_options::overwrite_existing, error);
        }
    }
    SetProgramFolder(folder.string());
    SetScreenSize(2560, 1440);

    for (const Shot& shot : kShots) {
        {
            TIniFile skin((folder / "Skin.ini").string());
            skin.WriteInteger("SkinCfg", "SkinID", StyleIndex(shot.style));
            skin.WriteString("Language", "Name", std::string(shot.language) + ".ini");
        }
        SetScreenPixelsPerInch(shot.ppi, shot.ppi);
        auto* form = new TMainForm(nullptr);
        if (shot.systemTab) {
            form->PageControl1->SetActivePage(form->TabSheet13);
        }
        form->PageControl1Change(form->PageControl1);
        form->Show();
        ProcessMessages();
        const QImage image = form->Widget()->grab().toImage();
        const fs::path file = output / FileName(shot);
        if (!image.save(QString::fromStdString(file.string()))) {
            std::fprintf(stderr, "cannot write %s\n", file.c_str());
        } else {
            std::printf("%s (%dx%d)\n", file.c_str(), image.width(), image.height());
        }
        form->Close();
        delete form;
    }
    ShootPickers(folder, output);
    ShootEditorLists(folder, output);
    fs::remove_all(folder, error);
    return 0;
}
