// The trigger-layer tab's five grids: building them as the window starts,
// and refreshing them when a downloaded layer arrives (the 51 reports of the
// reply, the last of which completes the layer, and the refresh the window
// runs once they are handled). Goal: under 50 ms each, at 96 and 144 pixels
// per inch, so neither start-up nor a download stalls the window.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "MainForm.h"
#include "ProgramFolder.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "Screen.h"
#include "hid/FakeHid.h"
#include "vcl/ScriptedModal.h"
#include "win/DeferredCall.h"
#include "win/Messages.h"

namespace {

std::unique_ptr<TMainForm> WindowAt(int ppi) {
    SetScreenPixelsPerInch(ppi, ppi);
    return std::make_unique<TMainForm>(nullptr);
}

void BuildAll(TMainForm& form) {
    form.BuildFnKeyList();
    form.BuildComboKeyList();
    form.BuildRepeatKeyList();
    form.BuildTwoInOneKeyList();
    form.BuildHoldKeyList();
}

void BM_BuildTriggerGrids(benchmark::State& state) {
    std::unique_ptr<TMainForm> form = WindowAt(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        form->DeleteTriggerListGrids();
        state.ResumeTiming();
        BuildAll(*form);
    }
}
BENCHMARK(BM_BuildTriggerGrids)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

// The reply for layer 0 as the keyboard sends it, every record filled; a
// different seed changes every byte, so each refresh rewrites every cell.
std::vector<std::array<std::uint8_t, 64>> LayerReply(int seed) {
    std::vector<std::array<std::uint8_t, 64>> frames;
    for (std::uint32_t at = 0; at < kTriggerLayerSize; at += kChunkDataSize) {
        std::array<std::uint8_t, 64> frame{};
        const std::uint32_t length =
            std::min<std::uint32_t>(kChunkDataSize, kTriggerLayerSize - at);
        frame[0] = CMD_TRIG_LAYER_DATA;
        frame[1] = static_cast<std::uint8_t>(length);
        PutFrameU32(frame.data(), 4, kTriggerLayerSize);
        for (std::uint32_t i = 0; i < length; ++i) {
            frame[kChunkDataOffset + i] = static_cast<std::uint8_t>((at + i) * 37 + 11 + seed);
        }
        frames.push_back(frame);
    }
    return frames;
}

// A keyboard that takes the window's requests and answers none: the
// benchmark hands the window the reply itself.
struct SilentKeyboard {
    SilentKeyboard() {
        hid::InstallBackend(backend);
        backend->Add(0x0483, 0x8601, 2);
    }
    ~SilentKeyboard() { hid::RemoveBackend(backend); }
    std::shared_ptr<hid::FakeHidBackend> backend = std::make_shared<hid::FakeHidBackend>();
};

// Each download is asked for as the read button asks (untimed), then its
// reply arrives: the reports are handled and the lists refreshed once.
void BM_RefreshAfterDownload(benchmark::State& state) {
    const SilentKeyboard keyboard;
    std::unique_ptr<TMainForm> form = WindowAt(static_cast<int>(state.range(0)));
    form->Timer1->SetEnabled(false);  // no polls: the one device stays open
    form->RwHid->OpenDevice();
    const std::vector<std::array<std::uint8_t, 64>> replies[] = {LayerReply(0), LayerReply(1)};
    int which = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form->Button6Click(form->Button6);
        ProcessMessages();
        if (form->DownloadWaits(CMD_TRIG_LAYER_DATA) == nullptr) {
            state.SkipWithError("the read button asked for nothing");
            break;
        }
        which = 1 - which;
        state.ResumeTiming();
        for (const auto& frame : replies[which]) {
            form->OnTriggerLayerData(frame.data());
        }
        RunDeferredCalls();
        if (form->DownloadWaits(CMD_TRIG_LAYER_DATA) != nullptr ||
            form->TriggerLayer[0][1] != replies[which][0][kChunkDataOffset + 1]) {
            state.SkipWithError("the reply was not taken");
            break;
        }
        if (form->TriggerListsView.Due()) {
            state.SkipWithError("the lists were not refreshed");
            break;
        }
    }
}
BENCHMARK(BM_RefreshAfterDownload)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    ScriptedModal answerer;
    SetProgramFolder(KV_DATA_FOLDER);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
