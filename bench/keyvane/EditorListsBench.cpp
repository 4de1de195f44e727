// How long the macro and lock-key lists take to show other data: a change of
// macro group refreshes and repaints the 512 step rows, a download of the
// lock keys the 64 group rows of eight keys, at 96 and 144 pixels per inch
// with the shipped language and usage-name files. Every cell changes from
// one iteration to the next. Goal: under 30 ms.
#include <benchmark/benchmark.h>

#include <memory>

#include "MainForm.h"
#include "Screen.h"
#include "ShippedProgramFolder.h"
#include "win/Messages.h"

namespace {

// Steps of many kinds, unlike in the two groups, so each refresh rewrites
// every row.
void FillMacroGroup(MacroGroup& group, int seed) {
    const std::uint8_t types[] = {KF_KEY_PRESS,   KF_KEY_RELEASE, KF_DELAY,
                                  KF_MEDIA_PRESS, KF_MACRO_JUMP,  KF_KEY};
    for (int step = 0; step < kMacroSteps; ++step) {
        std::uint8_t* at = group.data() + MacroStepOffset(step);
        at[0] = types[static_cast<std::size_t>(step + seed) % std::size(types)];
        at[1] = static_cast<std::uint8_t>(4 + (step + seed) % 96);
        at[2] = static_cast<std::uint8_t>(step);
        at[3] = 0;
    }
}

void FillLockKeys(LockKeyTable& table, int seed) {
    for (int group = 0; group < kLockKeyGroups; ++group) {
        for (int key = 0; key < kLockKeysPerGroup; ++key) {
            const int n = group * kLockKeysPerGroup + key + seed;
            PutLockKey(table, group, key,
                       static_cast<std::uint16_t>(n % 2 == 0 ? 4 + n % 96 : 0x80B0 + n % 64));
        }
    }
}

// The window shown on one tab, as the user sees it.
struct ShownWindow {
    explicit ShownWindow(int ppi, TTabSheet* TMainForm::*sheet) {
        SetScreenPixelsPerInch(ppi, ppi);
        form = std::make_unique<TMainForm>(nullptr);
        form->Show();
        form->PageControl1->SetActivePage((*form).*sheet);
        ProcessMessages();
    }
    ~ShownWindow() {
        form.reset();
        SetScreenPixelsPerInch(0, 0);
    }
    std::unique_ptr<TMainForm> form;
};

void MacroGroupChange(benchmark::State& state) {
    ShownWindow window(static_cast<int>(state.range(0)), &TMainForm::TabSheet9);
    TMainForm& form = *window.form;
    FillMacroGroup(form.MacroGroup[1], 0);
    FillMacroGroup(form.MacroGroup[2], 1);
    int group = 1;
    for (auto _ : state) {
        group = 3 - group;
        form.ComboBox4->SetItemIndex(group);
        form.ComboBox4Change(form.ComboBox4);
        form.MacroEdit->Repaint();
    }
}

void LockKeyRefresh(benchmark::State& state) {
    ShownWindow window(static_cast<int>(state.range(0)), &TMainForm::TabSheet8);
    TMainForm& form = *window.form;
    LockKeyTable tables[2];
    FillLockKeys(tables[0], 0);
    FillLockKeys(tables[1], 1);
    int which = 0;
    for (auto _ : state) {
        which = 1 - which;
        form.LockKeyTable = tables[which];
        form.RefreshLockKeyEdit();
        form.LockKeyEdit->Repaint();
    }
}

BENCHMARK(MacroGroupChange)->Arg(96)->Arg(144)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LockKeyRefresh)->Arg(96)->Arg(144)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunWindowBenchmarks(argc, argv, "keyvane_editor_lists_bench");
}
