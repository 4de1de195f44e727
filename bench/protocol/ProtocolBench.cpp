// Keyvane's exchanges with the simulated keyboard paced at one report per
// millisecond each way, against the least time that pace allows.
//
// BM_ConnectChain: from opening the device (the poll's tick) to the end of
// the chain of reads (version, both hardware description blocks, layer
// state, lighting block, buzzer settings), when the buzzer settings have
// been taken: 6 requests and 1 + 8 + 36 + 1 + 7 + 1 replies, each request
// sent when the previous reply is complete, so at least 6 + 54 = 60 ms.
// Goal: within 10% of that.
//
// BM_Flash500k: a 500 kB firmware (the header and 8,929 payload reports,
// more than four queue batches) from the press of the flash button to the
// last report written: at least 8,930 ms. BM_PacedWritesAlone writes as many
// reports straight to the paced simulator, without the program: the floor
// the simulator's own pacing sets (its writes sleep their millisecond, and
// this machine's timer wake-ups come late). BM_Flash500kExactPace flashes
// the same file to a fake boot loader whose every write takes exactly 1 ms:
// the program's own cost over the physical minimum.
#include <sys/prctl.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchRuns.h"
#include "LocalBackend.h"
#include "MainForm.h"
#include "ProgramFolder.h"
#include "ProtocolCodes.h"
#include "RecordingBackend.h"
#include "RunFolder.h"
#include "Screen.h"
#include "hid/FakeHid.h"
#include "vcl/ScriptedModal.h"
#include "win/Messages.h"
#include "win/Sync.h"

namespace {

using Clock = std::chrono::steady_clock;

// The window against a paced simulated keyboard.
struct Setup {
    RunFolder folder{"keyvane_protocol_bench"};
    ScriptedModal modal;
    std::shared_ptr<kbdsim::Simulator> sim;
    std::shared_ptr<RecordingBackend> recorder;
    std::unique_ptr<TMainForm> form;

    explicit Setup(const kbdsim::SimConfig& config) {
        SetProgramFolder(folder.String());
        SetScreenPixelsPerInch(96, 96);
        sim = kbdsim::Simulator::Create(config);
        recorder = std::make_shared<RecordingBackend>(std::make_shared<kbdsim::LocalBackend>(sim));
        hid::InstallBackend(recorder);
        form = std::make_unique<TMainForm>(nullptr);
        form->Timer1->SetEnabled(false);  // the benchmark polls
    }
    ~Setup() {
        form.reset();
        hid::RemoveAllBackends();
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

constexpr double kChainMinimumMs = 60;

void BM_ConnectChain(benchmark::State& state) {
    std::vector<double> times;
    for (auto _ : state) {
        Setup setup(Paced());
        TMainForm& form = *setup.form;
        const BuzzerBlock expected =
            setup.sim->WithModel([](kbdsim::KeyboardModel& m) { return m.Areas().buzzer; });
        const auto start = Clock::now();
        form.Timer1Timer(form.Timer1);
        setup.PumpUntil([&] { return form.BuzzerBlock == expected; });
        const auto end = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(end - start).count();
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    // On a busy machine a late wake-up of one of the threads delays some
    // runs by milliseconds, a few by tens; the best run and the median show
    // the program's own pace.
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    state.counters["minimum_ms"] = kChainMinimumMs;
    state.counters["best_ms"] = times.front();
    state.counters["best_over_minimum_pct"] = (times.front() / kChainMinimumMs - 1.0) * 100.0;
    state.counters["median_ms"] = median;
    state.counters["median_over_minimum_pct"] = (median / kChainMinimumMs - 1.0) * 100.0;
    state.counters["worst_ms"] = times.back();
}
BENCHMARK(BM_ConnectChain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Runs(20));

std::vector<std::uint8_t> Payload(std::size_t length) {
    std::vector<std::uint8_t> payload(length);
    for (std::size_t i = 0; i < length; ++i) {
        payload[i] = static_cast<std::uint8_t>(i * 131 + 7);
    }
    return payload;
}

constexpr std::size_t kFirmwareBytes = 500 * 1024;
constexpr double kFlashReports = 1 + (kFirmwareBytes + 55) / 56;

void WriteFirmwareFile(const std::string& path, const std::vector<std::uint8_t>& payload) {
    std::ofstream file(path, std::ios::binary);
    const auto length = static_cast<std::uint32_t>(payload.size());
    const char header[14] = {'\x82',
                             '\x81',
                             4,
                             1,
                             0,
                             0,
                             static_cast<char>(length),
                             static_cast<char>(length >> 8),
                             static_cast<char>(length >> 16),
                             0,
                             0,
                             0,
                             0,
                             0};
    file.write(header, sizeof header);
    file.write(reinterpret_cast<const char*>(payload.data()),
               static_cast<std::streamsize>(payload.size()));
}

void BM_Flash500k(benchmark::State& state) {
    const std::vector<std::uint8_t> payload = Payload(kFirmwareBytes);
    for (auto _ : state) {
        kbdsim::SimConfig config = Paced();
        config.model.startMode = kbdsim::Mode::BootLoader;
        Setup setup(config);
        TMainForm& form = *setup.form;
        const std::string path = (setup.folder.Path() / "fw.orv").string();
        WriteFirmwareFile(path, payload);
        form.Timer1Timer(form.Timer1);
        setup.PumpUntil([&] { return form.Button45->Enabled(); });
        setup.modal.AnswerFile(path);
        form.Button45->Click();
        if (!form.Button46->Enabled()) {
            state.SkipWithError("the firmware file was refused");
            return;
        }
        const auto start = Clock::now();
        form.Button46->Click();  // returns once the writer has written everything
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["minimum_ms"] = kFlashReports;
        state.counters["over_minimum_pct"] = (seconds * 1000.0 / kFlashReports - 1.0) * 100.0;
        const bool whole = setup.sim->WithModel(
            [&](kbdsim::KeyboardModel& m) { return m.GetBootLoader().Firmware() == payload; });
        if (!whole) {
            state.SkipWithError("the firmware did not arrive whole");
            return;
        }
    }
}
BENCHMARK(BM_Flash500k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Runs(3));

void BM_Flash500kExactPace(benchmark::State& state) {
    const std::vector<std::uint8_t> payload = Payload(kFirmwareBytes);
    for (auto _ : state) {
        const RunFolder folder("keyvane_protocol_bench_fake");
        SetProgramFolder(folder.String());
        SetScreenPixelsPerInch(96, 96);
        ScriptedModal modal;
        auto fake = std::make_shared<hid::FakeHidBackend>();
        hid::InstallBackend(fake);
        auto bootLoader = fake->Add(0x0483, 0x8602);
        bootLoader->SetWriteDelay(std::chrono::milliseconds(1));
        bootLoader->PushReport({0, BL_VERSION_DATA, 1, 1});
        {
            TMainForm form(nullptr);
            form.Timer1->SetEnabled(false);
            form.Timer1Timer(form.Timer1);
            QTimer wake;
            wake.start(1);
            while (!form.Button45->Enabled()) {
                WaitAndProcessMessages();
            }
            const std::string path = (folder.Path() / "fw.orv").string();
            WriteFirmwareFile(path, payload);
            modal.AnswerFile(path);
            form.Button45->Click();
            const auto start = Clock::now();
            form.Button46->Click();
            const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(seconds);
            state.counters["minimum_ms"] = kFlashReports;
            state.counters["over_minimum_pct"] = (seconds * 1000.0 / kFlashReports - 1.0) * 100.0;
            if (bootLoader->WrittenCount() != static_cast<std::size_t>(kFlashReports) + 1) {
                state.SkipWithError("not every report was written");
            }
        }
        hid::RemoveAllBackends();
    }
}
BENCHMARK(BM_Flash500kExactPace)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Runs(3));

void BM_PacedWritesAlone(benchmark::State& state) {
    for (auto _ : state) {
        kbdsim::SimConfig config = Paced();
        config.model.startMode = kbdsim::Mode::BootLoader;
        auto sim = kbdsim::Simulator::Create(config);
        auto backend = std::make_shared<kbdsim::LocalBackend>(sim);
        std::vector<std::string> paths;
        backend->Enumerate(paths);
        std::shared_ptr<hid::Device> device = backend->Open(paths.at(0));
        AutoResetEvent wake;
        std::uint8_t report[65] = {0, 0x7F};  // a code the boot loader ignores
        const auto start = Clock::now();
        for (int i = 0; i < static_cast<int>(kFlashReports); ++i) {
            device->Write(report, wake, -1);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["over_minimum_pct"] = (seconds * 1000.0 / kFlashReports - 1.0) * 100.0;
        device->Close();
    }
}
BENCHMARK(BM_PacedWritesAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Runs(3));

}  // namespace

int main(int argc, char** argv) {
    // The simulated device times each report's millisecond with waits on the
    // threads that call it; the kernel's default timer slack of 50 us would be
    // added to every report. Threads started later inherit this.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
