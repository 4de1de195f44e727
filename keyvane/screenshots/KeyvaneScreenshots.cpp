// Writes PNG screenshots of Keyvane's main window: several window styles,
// both languages, 96 and 144 pixels per inch, the system tab and the
// designed start tab. Runs without a display.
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

#include "MainForm.h"
#include "ProgramFolder.h"
#include "Screen.h"
#include "WindowStyles.h"
#include "vcl/IniFiles.h"
#include "vcl/ScriptedModal.h"
#include "win/Messages.h"

namespace fs = std::filesystem;

namespace {

struct Shot {
    int ppi;
    const char* style;
    const char* language;
    bool systemTab;
    int triggerList = -1;  // 0 to 4: the trigger-layer tab with that list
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
    {96, "System", "English", false, 0},
    {96, "System", "English", false, 1},
    {96, "System", "English", false, 2},
    {96, "System", "English", false, 3},
    {96, "System", "English", false, 4},
    {144, "System", "简体中文", false, 0},
    {144, "System", "简体中文", false, 1},
    {144, "System", "简体中文", false, 2},
    {144, "System", "简体中文", false, 3},
    {144, "System", "简体中文", false, 4},
    {96, "System", "简体中文", false, 1},
    {144, "System", "English", false, 3},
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
                       std::to_string(shot.ppi) +
                       (shot.triggerList >= 0 ? "_trigger" + std::to_string(shot.triggerList)
                        : shot.systemTab      ? "_system"
                                              : "_start") +
                       ".png";
    for (char& c : name) {
        if (c == ' ') {
            c = '-';
        }
    }
    return name;
}

// The trigger-layer tab with one of its lists, showing a layer with a few
// records of each kind.
void ShowTriggerLayer(TMainForm& form, int list) {
    form.PageControl1->SetActivePage(form.TabSheet2);
    TTabSheet* const sheets[] = {form.TabSheet3, form.TabSheet4, form.TabSheet5, form.TabSheet6,
                                 form.TabSheet7};
    form.PageControl2->SetActivePage(sheets[list]);
    form.PageControl2Change(form.PageControl2);
    TriggerLayerBytes& layer = form.TriggerLayer[0];
    const std::uint8_t sample[][16] = {
        {50, 1, 35, 1, 0, 0, 4, 0x04, 0, 0, 1, 0x2C, 0, 0},            // Fn key
        {0x05, 50, 20, 22, 0, 0, 1, 0x06, 0, 0, 1, 0x19, 0, 0},        // Ctrl-like combination
        {30, 0x07, 1, 0x28, 0, 0},                                     // repeat 3 clicks
        {31, 0x01, 250, 0, 1, 0x2A, 0, 0, 1, 0x4C, 0, 0, 0, 0, 0, 0},  // two-in-one
        {32, 0x15, 1, 0x29, 0, 0, 1, 0x3A, 0, 0},                      // hold
    };
    for (int l = 0; l < trigger::ListCount; ++l) {
        const std::size_t size = trigger::kLists[l].recordSize;
        std::copy(sample[l], sample[l] + size,
                  layer.begin() + static_cast<std::ptrdiff_t>(
                                      trigger::Record(static_cast<trigger::List>(l), 0)));
    }
    form.RefreshTriggerLists(0);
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
        if (shot.triggerList >= 0) {
            ShowTriggerLayer(*form, shot.triggerList);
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
    fs::remove_all(folder, error);
    return 0;
}
