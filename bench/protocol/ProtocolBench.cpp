// Keyvane's exchanges with the simulated keyboard paced at one report per
// millisecond each way, against the least time that pace allows.
//
// BM_ConnectChain: from opening the device (the poll's tick) to the last
// reply of the chain of reads that runs today (version, both hardware
// description blocks, the layer-state request and its reply): 4 requests
// and 1 + 8 + 36 + 1 replies, each request sent when the previous reply is
// complete, so at least 4 + 46 = 50 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

#include "LocalBackend.h"
#include "MainForm.h"
#include "ProgramFolder.h"
#include "ProtocolCodes.h"
#include "RecordingBackend.h"
#include "Screen.h"
#include "vcl/ScriptedModal.h"
#include "win/Messages.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window against a paced simulated keyboard.
struct Setup {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "keyvane_protocol_bench";
    ScriptedModal modal;
    std::shared_ptr<kbdsim::Simulator> sim;
    std::shared_ptr<RecordingBackend> recorder;
    std::unique_ptr<TMainForm> form;

    explicit Setup(const kbdsim::SimConfig& config) {
        std::filesystem::create_directories(folder);
        SetProgramFolder(folder.string());
        SetScreenPixelsPerInch(96, 96);
        sim = kbdsim::Simulator::Create(config);
        recorder =
            std::make_shared<RecordingBackend>(std::make_shared<kbdsim::LocalBackend>(sim));
        hid::InstallBackend(recorder);
        form = std::make_unique<TMainForm>(nullptr);
        form->Timer1->SetEnabled(false);  // the benchmark polls
    }
    ~Setup() {
        form.reset();
        hid::RemoveAllBackends();
        std::filesystem::remove_all(folder);
    }

    template <class Done>
    void PumpUntil(Done done) {
        QTimer wake;
        wake.start(1);
        while (!done()) {
            WaitAndProcessMessages();
        }
    }
};

kbdsim::SimConfig Paced() {
    kbdsim::SimConfig config;
    config.pace = true;
    return config;
}

void BM_ConnectChain(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        Setup setup(Paced());
        std::atomic<bool> lastReply{false};
        Clock::time_point end;
        setup.recorder->SetAfterRead([&](const SentFrame& frame) {
            if (frame[0] == CMD_LAYER_STATE_DATA) {
                end = Clock::now();
                lastReply = true;
            }
        });
        const auto start = Clock::now();
        setup.form->Timer1Timer(setup.form->Timer1);
        setup.PumpUntil([&] { return lastReply.load(); });
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        worst = std::max(worst, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["minimum_ms"] = 50;
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_ConnectChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
