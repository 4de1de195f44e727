// How long the user waits for the key-function picker: from an editor's
// request (PickKeyFunction) to the picker's first painted frame, at 96 and
// 144 pixels per inch, in the macro mode that shows all five tabs, with the
// shipped language and usage-name files. Reported as the median of the opens.
// Goal: under 50 ms.
#include <benchmark/benchmark.h>

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>

#include "BenchRuns.h"
#include "FuncSelect.h"
#include "MainForm.h"
#include "Screen.h"
#include "ShippedProgramFolder.h"
#include "vcl/ModalService.h"
#include "win/Messages.h"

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
    ->Repetitions(Runs(15, 2))
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, "keyvane_picker_bench");
}
