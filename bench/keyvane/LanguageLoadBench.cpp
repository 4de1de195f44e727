// Loading a language file of 2,000, 20,000 and 200,000 keys into the text
// table, and the lookups after it. A load used to cost one scan of the
// section per key (1.2 s for 20,000 keys, minutes for 200,000); it should
// now grow with the file's size alone and stay well under a second for
// 200,000 keys, so a language change at run time does not freeze the window.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "LanguageTable.h"
#include "RunFolder.h"

namespace {

// A language file of `keys` keys in `folder`.
std::string LanguageFile(const RunFolder& folder, int keys) {
    const std::filesystem::path path = folder.Path() / (std::to_string(keys) + ".ini");
    std::ofstream out(path, std::ios::binary);
    out << "[Language]\r\n";
    char key[16];
    for (int id = 0; id < keys; ++id) {
        std::snprintf(key, sizeof key, "%04d", id);
        out << key << "=The text of id " << id << ", long enough to be a real sentence.\r\n";
    }
    return path.string();
}

void BM_LoadLanguageFile(benchmark::State& state) {
    const RunFolder folder("bench_language");
    const std::string path = LanguageFile(folder, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LanguageTable table;
        benchmark::DoNotOptimize(table.LoadFromFile(path));
        benchmark::DoNotOptimize(table.Lookup(170));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadLanguageFile)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LookupText(benchmark::State& state) {
    const RunFolder folder("bench_language");
    const std::string path = LanguageFile(folder, 200000);
    LanguageTable table;
    table.LoadFromFile(path);
    unsigned id = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.Lookup(id));
        id = (id + 7919) % 200000;
    }
}
BENCHMARK(BM_LookupText);

}  // namespace

BENCHMARK_MAIN();
