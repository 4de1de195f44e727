// How fast the simulated keyboard answers a function-layer read (one request,
// 26 reply reports) unpaced, in-process and over its socket, against the
// paced run that stands for the physical minimum of one report per
// millisecond each way.
#include <benchmark/benchmark.h>

#include "Codes.h"
#include "Frame.h"
#include "LocalBackend.h"
#include "RunFolder.h"
#include "SocketServer.h"
#include "hid/Backends.h"
#include "win/Sync.h"

namespace {

using namespace kbdsim;

// Writes one read-function-layer request, then reads 26 reply reports into the same buffer; any
// status other than Completed aborts the run, so a failed exchange is never timed as a fast one.
void ReadLayer(hid::Device& device, AutoResetEvent& wake) {
    std::uint8_t report[65] = {0, kb::ReadFnLayer, 0};
    if (device.Write(report, wake, -1) != hid::IoStatus::Completed) {
        std::abort();
    }
    for (int i = 0; i < 26; ++i) {
        if (device.Read(report, wake) != hid::IoStatus::Completed) {
            std::abort();
        }
    }
}

// Opens the third path the backend enumerates; paths.at throws if fewer than three come back.
std::shared_ptr<hid::Device> OpenConfig(hid::Backend& backend) {
    std::vector<std::string> paths;
    backend.Enumerate(paths);
    return backend.Open(paths.at(2));
}

void LocalLayerRead(benchmark::State& state) {
    auto sim = Simulator::Create();
    // Argument 1 turns pacing on and argument 0 leaves the simulator unpaced.
    sim->SetPace(state.range(0) != 0);
    LocalBackend backend(sim);
    auto device = OpenConfig(backend);
    AutoResetEvent wake;
    for (auto _ : state) {
        ReadLayer(*device, wake);
    }
    // 27 reports per iteration: the one request written plus the 26 replies read.
    state.SetItemsProcessed(state.iterations() * 27);  // reports
}
BENCHMARK(LocalLayerRead)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("paced")
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

void SocketLayerRead(benchmark::State& state) {
    const RunFolder folder("kbdsim-bench");
    const std::string dir = folder.String();
    auto sim = Simulator::Create();
    SocketServer server(sim, dir + "/s");
    std::string error;
    // If the server cannot start, the benchmark is skipped with its error message instead of being
    // timed.
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto backend = hid::MakeSocketBackend(dir + "/s");
    auto device = OpenConfig(*backend);
    AutoResetEvent wake;
    for (auto _ : state) {
        ReadLayer(*device, wake);
    }
    state.SetItemsProcessed(state.iterations() * 27);
    // The device is released before the server stops.
    device.reset();
    server.Stop();
}
BENCHMARK(SocketLayerRead)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
