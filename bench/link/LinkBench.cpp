// The link against a fake keyboard: how close a 2048-report upload comes to
// the endpoint's pace of one report per millisecond, and how long a report
// takes from the device to its WM_HID_REPORT handler on the GUI thread.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchRuns.h"
#include "MyRwHid.h"
#include "hid/FakeHid.h"
#include "win/MessageWindow.h"
#include "win/Sync.h"

namespace {

using Clock = std::chrono::steady_clock;

class Window : public MessageWindow {
public:
    MyRwHid* link = nullptr;
    bool done = false;
    bool reported = false;
    Clock::time_point reportHandledAt;

    void Dispatch(TMessage& m) override {
        if (m.Msg == WM_HID_WRITE_STATUS && m.WParam == HID_WRITE_DONE) {
            done = true;
        } else if (m.Msg == WM_HID_REPORT) {
            std::uint8_t id = 0;
            std::uint8_t data[64];
            if (link->ReadReport(&id, data)) {
                reportHandledAt = Clock::now();
                reported = true;
            }
        }
    }
};

struct Bench {
    std::shared_ptr<hid::FakeHidBackend> fake = std::make_shared<hid::FakeHidBackend>();
    std::shared_ptr<hid::FakeInterface> keyboard;
    Window window;
    std::unique_ptr<MyRwHid> link;

    Bench() {
        hid::RemoveAllBackends();
        hid::InstallBackend(fake);
        keyboard = fake->Add(0x0483, 0x8601, 2);
        link = std::make_unique<MyRwHid>(window.Handle());
        link->OpenDevice();
        window.link = link.get();
    }
    ~Bench() {
        link->StopReader();
        link->StopWriter();
        link.reset();
        hid::RemoveAllBackends();
    }
};

// Argument: microseconds the device takes for each write (1000: the pace of a
// full-speed interrupt endpoint; 0: the link's own cost alone).
void BM_Upload2048Reports(benchmark::State& state) {
    Bench b;
    b.keyboard->SetWriteDelay(std::chrono::microseconds(state.range(0)));
    std::uint8_t frame[64] = {0x46};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < 2048; ++i) {
            frame[1] = static_cast<std::uint8_t>(i);
            b.link->QueueReport(0, frame);
        }
        b.window.done = false;
        b.link->StartWriter();
        while (!b.window.done) {
            WaitAndProcessMessages();
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
    }
    state.SetItemsProcessed(state.iterations() * 2048);
}

// The same 2048 writes made straight to the fake device, without the link:
// what the machine itself adds to the device's 1 ms (a loaded or virtual
// machine preempts even a spinning clock). The link's share is the
// difference to BM_Upload2048Reports/1000.
void BM_DeviceAlone2048Writes(benchmark::State& state) {
    Bench b;
    b.keyboard->SetWriteDelay(std::chrono::milliseconds(1));
    auto device = hid::OpenInterface(b.keyboard->Path());
    AutoResetEvent wake;
    std::uint8_t report[hid::kReportSize] = {};
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < 2048; ++i) {
            device->Write(report, wake, -1);
        }
        const std::chrono::duration<double> took = Clock::now() - start;
        state.SetIterationTime(took.count());
    }
}

void BM_ReportToHandlerLatency(benchmark::State& state) {
    Bench b;
    b.link->StartReader();
    std::vector<double> samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        b.keyboard->WaitForPendingRead();  // the reader waits, as between replies
        b.window.reported = false;
        const auto completed = Clock::now();
        b.keyboard->PushReport({0, 11});
        while (!b.window.reported) {
            WaitAndProcessMessages();
        }
        const std::chrono::duration<double> took = b.window.reportHandledAt - completed;
        state.SetIterationTime(took.count());
        samples.push_back(took.count() * 1e6);
    }
    std::sort(samples.begin(), samples.end());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[samples.size() * 99 / 100];
    state.counters["max_us"] = samples.back();
}

}  // namespace

BENCHMARK(BM_Upload2048Reports)
    ->Arg(1000)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Runs(3));
BENCHMARK(BM_DeviceAlone2048Writes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Runs(3));
BENCHMARK(BM_ReportToHandlerLatency)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(Runs(5000));

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
