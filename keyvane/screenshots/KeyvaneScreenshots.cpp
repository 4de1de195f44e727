// Writes PNG screenshots of Keyvane's main window: several window styles,
// both languages, 96 and 144 pixels per inch, the system tab and the
// designed start tab; the function-layer tab connected to the simulated
// keyboard; then the key-function picker (each tab) and the number and time
// pickers in both languages at 96 and 144 pixels per inch; each list of the
// trigger-layer tab with a layer read from the simulated keyboard; the macro
// and lock-key tabs with data; the two lighting tabs with sample records and
// the LED picker; all in both languages at 96 and 144 pixels per inch; last
// the trigger-layer tab on a 1366 x 768 laptop screen and on a 1920 x 1080
// screen at 144 pixels per inch, drawn on the screen with its panel. Runs
// without a display.
//
//   keyvane_screenshots <output folder>
//
// The language files come from the Language folder next to the program when
// it holds any, else from the test fixtures.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuncSelect.h"
#include "HwDescription.h"
#include "LedSelect.h"
#include "LocalBackend.h"
#include "MainForm.h"
#include "NumSelect.h"
#include "ProgramFolder.h"
#include "Screen.h"
#include "TimeSelect.h"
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
    int triggerList = -1;  // 0 to 4: the trigger-layer tab with that list
};

const Shot kShots[] = {
    {96, "System", "English", true},
    {96, "System", "简体中文", true},
    {96, "System", "English", false},
    {96, "System", "简体中文", false},
    {144, "System", "English", false},
    {144, "System", "简体中文", false},
    {144, "System", "English", true},
    {144, "System", "简体中文", true},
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
    {96, "System", "简体中文", false, 0},
    {96, "System", "简体中文", false, 1},
    {96, "System", "简体中文", false, 2},
    {96, "System", "简体中文", false, 3},
    {96, "System", "简体中文", false, 4},
    {144, "System", "English", false, 0},
    {144, "System", "English", false, 1},
    {144, "System", "English", false, 2},
    {144, "System", "English", false, 3},
    {144, "System", "English", false, 4},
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

// The lighting tabs with records as a keyboard might send them: CAPS on a
// switch LED in a fixed colour, SCROLL on a WS2812 LED, two WS2812 groups of
// eight LEDs, and indicator actions.
void ShowSampleLighting(TMainForm& form) {
    LightingBlock& block = form.LightingBlock;
    const std::uint8_t indicators[3][9] = {{0x31, 255, 255, 255, 29, 0x1E, 0x05, 3, 3},
                                           {0x1B, 0, 255, 0, 30, 0, 0, 0, 0},
                                           {0x00, 0, 0, 255, 31, 0x2A, 0x0B, 19, 1}};
    for (int i = 0; i < 3; ++i) {
        std::copy_n(indicators[i], 9,
                    block.begin() + static_cast<std::ptrdiff_t>(lighting::IndicatorRecord(i)));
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
        std::copy_n(colours, 12,
                    block.begin() + static_cast<std::ptrdiff_t>(at(wsgroup::kColours)));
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
        std::copy_n(actions[i], 9,
                    block.begin() + static_cast<std::ptrdiff_t>(lighting::IndicatorAction(i)));
    }
    form.ShowIndicators();
    form.FillFreeWsLeds();
    form.ShowWsGroup();
    form.ShowIndicatorActions();
}

// The style, language and screen scale the next main window starts with.
void UseLook(const fs::path& folder, int style, const char* language, int ppi) {
    {
        TIniFile skin((folder / "Skin.ini").string());
        skin.WriteInteger("SkinCfg", "SkinID", style);
        skin.WriteString("Language", "Name", std::string(language) + ".ini");
    }
    SetScreenPixelsPerInch(ppi, ppi);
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
            UseLook(folder, 0, language, ppi);
            auto* form = new TMainForm(nullptr);
            form->HwConfigImage[kKeyScanCountOffset] = 40;
            form->LightingBlock[lighting::kEffectCount] = 15;
            const std::string suffix =
                std::string("_") + language + "_" + std::to_string(ppi) + ".png";
            std::uint8_t target[4] = {};
            {
                TFuncSel picker(form, form, target, 2);
                picker.ComboBox22->SetItemIndex(4);  // the longest effect name in English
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
            UseLook(folder, 0, language, ppi);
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
        UseLook(folder, 0, shot.language, shot.ppi);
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

// A layer with a few records of each kind, as the simulated keyboard holds
// it for the trigger-layer shots.
void PutSampleTriggerLayer(kbdsim::DeviceAreas& areas) {
    auto& layer = areas.trigLayers[2];
    const std::uint8_t records[][16] = {
        {50, 1, KF_FN_LAYER_TOP, 1, 0, 0, KF_TRIG_LAYER_SELECT, 3, 0, 0, KF_BKL_BRIGHTER},
        {0x05, 50, 20, 22, 0, 0, KF_KEY, 0x06, 0, 0, KF_MEDIA_KEY, 0, 0xE9, 0},
        {30, 0x07, KF_KEY, 0x28},
        {31, 0x01, 250, 0, KF_KEY, 0x2A, 0, 0, KF_KEY, 0x4C, 0, 0, KF_MACRO_RUN, 0, 0, 0},
        {32, 0x15, KF_KEY, 0x29, 0, 0, KF_BKL_NEXT_EFFECT},
    };
    for (int l = 0; l < trigger::ListCount; ++l) {
        const auto list = static_cast<trigger::List>(l);
        std::copy(records[l], records[l] + trigger::kLists[l].recordSize,
                  layer.begin() + static_cast<std::ptrdiff_t>(trigger::Record(list, 0)));
    }
}

// The trigger-layer tab with one of its lists, the simulated keyboard
// connected and its layer 2 read.
void ShowTriggerLayer(TMainForm& form, int list) {
    form.PageControl1->SetActivePage(form.TabSheet2);
    TTabSheet* const sheets[] = {form.TabSheet3, form.TabSheet4, form.TabSheet5, form.TabSheet6,
                                 form.TabSheet7};
    form.PageControl2->SetActivePage(sheets[list]);
    form.PageControl2Change(form.PageControl2);
    form.Timer1Timer(form.Timer1);
    if (!PumpUntil([&] { return !form.TriggerKeyImages.empty(); })) {
        std::fprintf(stderr, "the simulated keyboard did not connect\n");
        return;
    }
    form.ComboBox2->SetItemIndex(2);
    form.Button6->Click();
    if (!PumpUntil([&] { return form.Button6->Enabled(); })) {
        std::fprintf(stderr, "no trigger layer came\n");
    }
    // The window takes the trigger tab's height.
    form.PageControl1Change(form.PageControl1);
}

// The whole screen as a user sees it: the desktop, its panel along the lower
// edge, the window where it lies with its frame as the form counts it.
void SaveOnScreen(TForm& form, int width, int height, int panel, const fs::path& file) {
    ProcessMessages();
    QImage screen(width, height, QImage::Format_RGB32);
    screen.fill(QColor(0x2E, 0x34, 0x40));
    {
        QPainter painter(&screen);
        painter.fillRect(0, height - panel, width, panel, QColor(0x1B, 0x1F, 0x26));
        const int border = (form.Width() - form.ClientWidth()) / 2;
        const int caption = form.Height() - form.ClientHeight() - 2 * border;
        painter.fillRect(form.Left(), form.Top(), form.Width(), form.Height(),
                         QColor(0x4C, 0x56, 0x6A));
        painter.setPen(Qt::white);
        painter.drawText(QRect(form.Left() + 8, form.Top() + border, form.Width() - 16, caption),
                         Qt::AlignVCenter | Qt::AlignLeft, QString::fromStdString(form.Caption()));
        painter.drawImage(form.Left() + border, form.Top() + border + caption,
                          form.Widget()->grab().toImage());
    }
    if (!screen.save(QString::fromStdString(file.string()))) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    } else {
        std::printf("%s (%dx%d)\n", file.c_str(), width, height);
    }
}

// The trigger-layer tab, the tallest, on screens too low for it: the window
// fits the screen above its panel and the page scrolls; once at its top,
// once scrolled to its end.
void ShootSmallScreens(const fs::path& folder, const fs::path& output) {
    const struct {
        const char* name;
        int ppi, width, height, panel;
    } screens[] = {{"screen_1366x768_96", 96, 1366, 768, 40},
                   {"screen_1920x1080_144", 144, 1920, 1080, 60}};
    for (const auto& screen : screens) {
        UseLook(folder, 0, "English", screen.ppi);
        SetScreenSize(screen.width, screen.height);
        SetScreenAvailableAreas({{0, 0, screen.width, screen.height - screen.panel}});
        auto simulator = kbdsim::Simulator::Create();
        simulator->WithModel(
            [](kbdsim::KeyboardModel& model) { PutSampleTriggerLayer(model.Areas()); });
        hid::InstallBackend(std::make_shared<kbdsim::LocalBackend>(simulator));
        auto* form = new TMainForm(nullptr);
        form->Show();
        ShowTriggerLayer(*form, 1);
        const std::string name = screen.name;
        SaveOnScreen(*form, screen.width, screen.height, screen.panel, output / (name + ".png"));
        QWidget* view = form->TabSheet2->Widget()->parentWidget();
        if (auto* frame = qobject_cast<QScrollArea*>(view->parentWidget())) {
            frame->verticalScrollBar()->setValue(frame->verticalScrollBar()->maximum());
        }
        SaveOnScreen(*form, screen.width, screen.height, screen.panel,
                     output / (name + "_scrolled.png"));
        form->Close();
        delete form;
        hid::RemoveAllBackends();
    }
    SetScreenSize(2560, 1440);
}

// The two lighting tabs with sample records, and the LED picker over the
// simulated keyboard's description.
void ShootLighting(const fs::path& folder, const fs::path& output) {
    for (const int ppi : {96, 144}) {
        for (const char* language : {"English", "简体中文"}) {
            UseLook(folder, 0, language, ppi);
            auto* form = new TMainForm(nullptr);
            ShowSampleLighting(*form);
            form->Show();
            const std::string suffix =
                std::string("_") + language + "_" + std::to_string(ppi) + ".png";
            for (TTabSheet* tab : {form->TabSheet10, form->TabSheet11}) {
                form->PageControl1->SetActivePage(tab);
                form->PageControl1Change(form->PageControl1);
                Save(form->Widget(),
                     output / ((tab == form->TabSheet10 ? "backlight" : "ws2812") + suffix));
            }
            // The LED picker over the simulated keyboard's description.
            const kbdsim::HwConfigImage description =
                kbdsim::BuildHwConfigImage(kbdsim::HwVariant{});
            std::copy(description.begin(), description.end(), form->HwConfigImage.begin());
            int choice[4] = {};
            auto* picker = new TLedSel(form, form, &choice[0], &choice[1], &choice[2], &choice[3],
                                       form->DpiScale);
            picker->Show();
            Save(picker->Widget(), output / ("ledpicker" + suffix));
            delete picker;
            form->Close();
            delete form;
        }
    }
}

// The custom-picture tab against the simulated keyboard, its picture 3 read
// from it.
void CustomPictureShots(const fs::path& folder, const fs::path& output) {
    for (int ppi : {96, 144}) {
        for (const char* language : {"English", "简体中文"}) {
            UseLook(folder, 0, language, ppi);
            hid::InstallBackend(
                std::make_shared<kbdsim::LocalBackend>(kbdsim::Simulator::Create()));
            auto* form = new TMainForm(nullptr);
            form->PageControl1->SetActivePage(form->TabSheet12);
            form->PageControl1Change(form->PageControl1);
            form->Show();
            form->Timer1Timer(form->Timer1);
            bool ready = PumpUntil([&] { return form->Button37->Enabled(); });
            if (ready) {
                form->ComboBox10->SetItemIndex(3);
                form->Button40Click(form->Button40);
                ready = PumpUntil([&] { return form->Button40->Enabled(); });
            }
            if (!ready) {
                std::fprintf(stderr, "the simulated keyboard did not answer\n");
            }
            Save(form->Widget(), output / (std::string("System_") + language + "_" +
                                           std::to_string(ppi) + "_custom-pictures.png"));
            form->Close();
            delete form;
            hid::RemoveAllBackends();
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
    const QTemporaryDir temporary(QDir::tempPath() + "/keyvane_shots.XXXXXX");
    if (!temporary.isValid()) {
        std::fprintf(stderr, "cannot make a program folder: %s\n",
                     temporary.errorString().toLocal8Bit().constData());
        return 1;
    }
    const fs::path folder = temporary.path().toStdString();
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
        UseLook(folder, StyleIndex(shot.style), shot.language, shot.ppi);
        std::shared_ptr<kbdsim::Simulator> simulator;
        if (shot.triggerList >= 0) {
            simulator = kbdsim::Simulator::Create();
            simulator->WithModel(
                [](kbdsim::KeyboardModel& model) { PutSampleTriggerLayer(model.Areas()); });
            hid::InstallBackend(std::make_shared<kbdsim::LocalBackend>(simulator));
        }
        auto* form = new TMainForm(nullptr);
        if (shot.systemTab) {
            form->PageControl1->SetActivePage(form->TabSheet13);
        }
        form->PageControl1Change(form->PageControl1);
        form->Show();
        if (shot.triggerList >= 0) {
            ShowTriggerLayer(*form, shot.triggerList);
        }
        ProcessMessages();
        Save(form->Widget(), output / FileName(shot));
        form->Close();
        delete form;
        hid::RemoveAllBackends();
    }
    ShootPickers(folder, output);
    FunctionLayerShots(folder, output);
    ShootEditorLists(folder, output);
    ShootLighting(folder, output);
    CustomPictureShots(folder, output);
    ShootSmallScreens(folder, output);
    return 0;
}
