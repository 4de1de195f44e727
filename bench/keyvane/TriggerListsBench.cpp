// The trigger-layer tab's five grids: building them as the window starts,
// and refreshing them when a downloaded layer arrives (the 51 reports of the
// reply, the last of which completes the layer). Goal: under 50 ms each, at
// 96 and 144 pixels per inch, so neither start-up nor a download stalls the
// window.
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
#include "vcl/ScriptedModal.h"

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

// The reply for layer 0 as the keyboard sends it, every record filled.
std::vector<std::array<std::uint8_t, 64>> LayerReply() {
    std::vector<std::array<std::uint8_t, 64>> frames;
    for (std::uint32_t at = 0; at < kTriggerLayerSize; at += kChunkDataSize) {
        std::array<std::uint8_t, 64> frame{};
        const std::uint32_t length =
            std::min<std::uint32_t>(kChunkDataSize, kTriggerLayerSize - at);
        frame[0] = CMD_TRIG_LAYER_DATA;
        frame[1] = static_cast<std::uint8_t>(length);
        PutFrameU32(frame.data(), 4, kTriggerLayerSize);
        for (std::uint32_t i = 0; i < length; ++i) {
            frame[kChunkDataOffset + i] = static_cast<std::uint8_t>((at + i) * 37 + 11);
        }
        frames.push_back(frame);
    }
    return frames;
}

void BM_RefreshAfterDownload(benchmark::State& state) {
    std::unique_ptr<TMainForm> form = WindowAt(static_cast<int>(state.range(0)));
    const auto frames = LayerReply();
    for (auto _ : state) {
        for (const auto& frame : frames) {
            form->OnTriggerLayerData(frame.data());
        }
    }
    if (form->TriggerLayer[0][1] == 0) {
        state.SkipWithError("the reply was not taken");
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
