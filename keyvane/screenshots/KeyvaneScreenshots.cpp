// Writes PNG screenshots of Keyvane's main window: several window styles,
// both languages, 96 and 144 pixels per inch, the system tab and the
// designed start tab; the function-layer tab connected to the simulated
// keyboard; then the key-function picker (each tab) and the number and time
// pickers in both languages at 96 and 144 pixels per inch. Runs without a
// display.
//
//   keyvane_screenshots <output folder>
//
// The language files come from the Language folder next to the program when
// it holds any, else from the test fixtures.
#include <unistd.h>

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuncSelect.h"
#include "LocalBackend.h"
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

// Handles messages until done() holds or two seconds have passed.
template <class Done>
bool PumpUntil(Done done) {
    QTimer heartbeat;
    heartbeat.start(5);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        WaitAndProcessMessages();
    }
    return done();
}

// The function-layer tab against the simulated keyboard, its layer 0 read
// from it.
void FunctionLayerShots(const fs::path& folder, const fs::path& output) {
    const struct {
        int ppi;
        const char* language;
    } shots[] = {{96, "English"}, {96, "简体中文"}, {144, "English"}, {144, "简体中文"}};
    for (const auto& shot : shots) {
        {
            TIniFile skin((folder / "Skin.ini").string());
            skin.WriteInteger("SkinCfg", "SkinID", 0);
            skin.WriteString("Language", "Name", std::string(shot.language) + ".ini");
        }
        SetScreenPixelsPerInch(shot.ppi, shot.ppi);
        hid::InstallBackend(std::make_shared<kbdsim::LocalBackend>(kbdsim::Simulator::Create()));
        auto* form = new TMainForm(nullptr);
        form->PageControl1->SetActivePage(form->TabSheet1);
        form->PageControl1Change(form->PageControl1);
        form->Show();
        form->Timer1Timer(form->Timer1);
        bool ready = PumpUntil([&] { return !form->FunctionLayerIcons.empty(); });
        if (ready) {
            form->Button1Click(form->Button1);
            ready = PumpUntil([&] { return form->Button1->Enabled(); });
        }
        if (!ready) {
            std::fprintf(stderr, "the simulated keyboard did not answer\n");
        }
        Save(form->Widget(), output / (std::string("System_") + shot.language + "_" +
                             std::to_string(shot.ppi) + "_function-layers.png"));
        form->Close();
        delete form;
        hid::RemoveAllBackends();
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
        Save(form->Widget(), output / FileName(shot));
        form->Close();
        delete form;
    }
    ShootPickers(folder, output);
    FunctionLayerShots(folder, output);
    fs::remove_all(folder, error);
    return 0;
}
