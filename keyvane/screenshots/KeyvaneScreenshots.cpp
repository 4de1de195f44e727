// Writes PNG screenshots of Keyvane's main window: several window styles,
// both languages, 96 and 144 pixels per inch, the system tab and the
// designed start tab; the lighting tabs and the LED picker with sample
// data. Runs without a display.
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

#include "HwDescription.h"
#include "LedSelect.h"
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

// The lighting tabs with records as a keyboard might send them: CAPS on a
// switch LED in a fixed colour, SCROLL on a WS2812 LED, two WS2812 groups of
// eight LEDs, and indicator actions.
void ShowSampleLighting(TMainForm& form) {
    LightingBlock& block = form.LightingBlock;
    const std::uint8_t indicators[3][9] = {{0x31, 255, 255, 255, 29, 0x1E, 0x05, 3, 3},
                                           {0x1B, 0, 255, 0, 30, 0, 0, 0, 0},
                                           {0x00, 0, 0, 255, 31, 0x2A, 0x0B, 19, 1}};
    for (int i = 0; i < 3; ++i) {
        std::copy_n(indicators[i], 9, block.begin() + static_cast<std::ptrdiff_t>(lighting::IndicatorRecord(i)));
    }
    const std::uint8_t colours[12] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    for (int g = 0; g < 4; ++g) {
        const auto at = [&](std::size_t field) { return wsgroup::At(g, field); };
        block.at(at(wsgroup::kSpeed)) = 15;
        block.at(at(wsgroup::kBrightness)) = 60;
        block.at(at(wsgroup::kEnabled)) = g == 0 ? 1 : 0;
        block.at(at(wsgroup::kEffect)) = g == 0 ? 0 : 2;
        std::fill_n(block.begin() + static_cast<std::ptrdiff_t>(at(wsgroup::kLedList)),
                    wsgroup::kMaxLeds, wsgroup::kNoLed);
        std::copy_n(colours, 12, block.begin() + static_cast<std::ptrdiff_t>(at(wsgroup::kColours)));
        if (g < 2) {
            block.at(at(wsgroup::kLedCount)) = 8;
            for (int i = 0; i < 8; ++i) {
                block.at(at(wsgroup::kLedList) + static_cast<std::size_t>(i)) =
                    static_cast<std::uint8_t>(8 * g + i);
            }
        }
    }
    const std::uint8_t actions[3][9] = {{1, 2, 0x39, 0, 0, 36, 0, 1, 0},
                                        {0, 0, 0, 0, 0, 0, 0, 0, 0},
                                        {1, 46, 0, 0, 0, 29, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        std::copy_n(actions[i], 9, block.begin() + static_cast<std::ptrdiff_t>(lighting::IndicatorAction(i)));
    }
    form.ShowIndicators();
    form.FillFreeWsLeds();
    form.ShowWsGroup();
    form.ShowIndicatorActions();
}

void Save(TForm& form, const fs::path& file) {
    const QImage image = form.Widget()->grab().toImage();
    if (!image.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    } else {
        std::printf("%s (%dx%d)\n", file.c_str(), image.width(), image.height());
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
    for (const int ppi : {96, 144}) {
        for (const char* language : {"English", "简体中文"}) {
            {
                TIniFile skin((folder / "Skin.ini").string());
                skin.WriteInteger("SkinCfg", "SkinID", 0);
                skin.WriteString("Language", "Name", std::string(language) + ".ini");
            }
            SetScreenPixelsPerInch(ppi, ppi);
            auto* form = new TMainForm(nullptr);
            ShowSampleLighting(*form);
            form->Show();
            const std::string suffix = std::string("_") + language + "_" + std::to_string(ppi) + ".png";
            for (TTabSheet* tab : {form->TabSheet10, form->TabSheet11}) {
                form->PageControl1->SetActivePage(tab);
                form->PageControl1Change(form->PageControl1);
                ProcessMessages();
                Save(*form, output / ((tab == form->TabSheet10 ? "backlight" : "ws2812") + suffix));
            }
            // The LED picker over the simulated keyboard's description.
            const kbdsim::HwConfigImage description = kbdsim::BuildHwConfigImage(kbdsim::HwVariant{});
            std::copy(description.begin(), description.end(), form->HwConfigImage.begin());
            int choice[4] = {};
            auto* picker = new TLedSel(form, form, &choice[0], &choice[1], &choice[2], &choice[3],
                                       form->DpiScale);
            picker->Show();
            ProcessMessages();
            Save(*picker, output / ("ledpicker" + suffix));
            delete picker;
            form->Close();
            delete form;
        }
    }
    fs::remove_all(folder, error);
    return 0;
}
