// Writes PNG screenshots of Keyvane's main window: several window styles,
// both languages, 96 and 144 pixels per inch, the system tab, the designed
// start tab (the switch-LED effects), the function-layer and trigger-layer
// tabs. Runs without a display.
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

enum class Tab { Start, System, FunctionLayers, TriggerLayers };

struct Shot {
    int ppi;
    const char* style;
    const char* language;
    Tab tab;
};

const Shot kShots[] = {
    {96, "System", "English", Tab::System},
    {96, "System", "简体中文", Tab::System},
    {96, "System", "English", Tab::Start},
    {96, "System", "简体中文", Tab::Start},
    {144, "System", "English", Tab::Start},
    {144, "System", "简体中文", Tab::Start},
    {96, "System", "English", Tab::FunctionLayers},
    {96, "System", "简体中文", Tab::FunctionLayers},
    {144, "System", "English", Tab::FunctionLayers},
    {144, "System", "简体中文", Tab::FunctionLayers},
    {96, "System", "English", Tab::TriggerLayers},
    {144, "System", "简体中文", Tab::TriggerLayers},
    {144, "System", "English", Tab::System},
    {144, "System", "简体中文", Tab::System},
    {144, "Graphite Night", "简体中文", Tab::System},
    {96, "Porcelain", "English", Tab::System},
    {96, "Graphite Night", "English", Tab::System},
    {96, "Sandstone", "简体中文", Tab::System},
    {96, "Midnight Blue", "English", Tab::System},
    {96, "Mint Frost", "English", Tab::System},
    {96, "High Contrast", "English", Tab::System},
    {96, "Steel", "English", Tab::System},
    {96, "Dusk", "English", Tab::System},
    {144, "Rose Petal", "English", Tab::System},
};

const char* TabName(Tab tab) {
    switch (tab) {
        case Tab::System:
            return "_system";
        case Tab::FunctionLayers:
            return "_layers";
        case Tab::TriggerLayers:
            return "_triggers";
        case Tab::Start:
            break;
    }
    return "_start";
}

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
                       std::to_string(shot.ppi) + TabName(shot.tab) + ".png";
    for (char& c : name) {
        if (c == ' ') {
            c = '-';
        }
    }
    return name;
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
        if (shot.tab == Tab::System) {
            form->PageControl1->SetActivePage(form->TabSheet13);
        } else if (shot.tab == Tab::FunctionLayers) {
            form->PageControl1->SetActivePage(form->TabSheet1);
        } else if (shot.tab == Tab::TriggerLayers) {
            form->PageControl1->SetActivePage(form->TabSheet2);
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
