// How long the user waits for the key-function picker: from an editor's
// request (PickKeyFunction) to the picker's first painted frame, at 96 and
// 144 pixels per inch, in the macro mode that shows all five tabs, with the
// shipped language and usage-name files. Reported as the median of the opens.
// Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "FuncSelect.h"
#include "MainForm.h"
#include "ProgramFolder.h"
#include "Screen.h"
#include "vcl/ModalService.h"
#include "win/Messages.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Shows a form as the modal loop does and returns at its first paint,
// without a choice.
class FirstPaintModal : public ModalService, public QObject {
public:
    int MessageBox(const MessageBoxRequest&) override { return 0; }
    bool FileDialog(const FileDialogRequest&, std::string&) override { return false; }
    bool ColorDialog(TColor&) override { return false; }
    int PopupMenu(TPopupMenu&, int, int) override { return -1; }
    int ShowModal(TForm& form) override {
        painted_ = false;
        form.Widget()->installEventFilter(this);
        form.Show();
        while (!painted_) {
            WaitAndProcessMessages();
        }
        paintedAt = Clock::now();
        form.Widget()->removeEventFilter(this);
        form.Hide();
        return mrCancel;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted_ = true;
        }
        return QObject::eventFilter(watched, event);
    }

    Clock::time_point paintedAt;

private:
    bool painted_ = false;
};

void PickerToFirstPaint(benchmark::State& state) {
    const int ppi = static_cast<int>(state.range(0));
    SetScreenPixelsPerInch(ppi, ppi);
    FirstPaintModal modal;
    ModalService* previous = SetModalService(&modal);
    {
        TMainForm main(nullptr);
        main.HwConfigImage[kKeyScanCountOffset] = 40;
        main.LightingBlock[lighting::kEffectCount] = 15;
        std::uint8_t target[4] = {};
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            main.PickKeyFunction(target, 2);
            state.SetIterationTime(std::chrono::duration<double>(modal.paintedAt - start).count());
            ProcessMessages();  // the deleted picker's leftovers, outside the time
        }
    }
    SetModalService(previous);
    SetScreenPixelsPerInch(0, 0);
}
BENCHMARK(PickerToFirstPaint)
    ->Arg(96)
    ->Arg(144)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    // A program folder of the shipped files, as a user's installation has.
    const fs::path folder =
        fs::temp_directory_path() / ("keyvane_picker_bench_" + std::to_string(getpid()));
    fs::create_directories(folder / "Language");
    for (const auto& file : fs::directory_iterator(fs::path(KV_DATA_FOLDER) / "Language")) {
        fs::copy_file(file.path(), folder / "Language" / file.path().filename());
    }
    for (const char* name : {"MediaKeyCode.ini", "KeyBoardCode.ini", "Skin.ini"}) {
        fs::copy_file(fs::path(KV_DATA_FOLDER) / name, folder / name);
    }
    // KV_BENCH_STYLE=<window style number>: the same with a window style.
    if (const char* style = std::getenv("KV_BENCH_STYLE")) {
        std::ofstream(folder / "Skin.ini")
            << "[SkinCfg]\nSkinID=" << style << "\n[Language]\nName=English.ini\n";
    }
    SetProgramFolder(folder.string());
    SetScreenSize(1920, 1080);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    fs::remove_all(folder);
    return 0;
}
