// The function-layer tab's key picture on a full board (22 x 6 = 132 keys),
// at 96 and 144 pixels per inch, the window shown:
//
// BM_RebuildKeyPicture: what a change of layer, a reply or a file load
// costs: every icon deleted, made and drawn again, and the window's
// messages handled so that it shows. Goal: under 30 ms.
// BM_RedrawOneKey: what a single mouse edit costs: one slot changed and its
// icon drawn again. Goal: under 2 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstring>
#include <filesystem>
#include <memory>

#include "DeviceAreas.h"
#include "MainForm.h"
#include "ProgramFolder.h"
#include "RunFolder.h"
#include "Screen.h"
#include "vcl/ScriptedModal.h"
#include "win/Messages.h"

namespace {

namespace fs = std::filesystem;

// The window with a full board's description and a layer of real functions.
struct Window {
    explicit Window(int ppi) {
        fs::create_directories(folder / "Language");
        for (const auto& file : fs::directory_iterator(KV_LANGUAGES)) {
            fs::copy_file(file.path(), folder / "Language" / file.path().filename());
        }
        {
            std::FILE* skin = std::fopen((folder / "Skin.ini").c_str(), "w");
            std::fputs("[Language]\nName=English.ini\n", skin);
            std::fclose(skin);
        }
        SetProgramFolder(folder.string());
        SetScreenPixelsPerInch(ppi, ppi);
        SetScreenSize(2560, 1440);
        form = std::make_unique<TMainForm>(nullptr);

        kbdsim::DeviceAreas areas;
        areas.hwConfig = kbdsim::BuildHwConfigImage({});
        kbdsim::SetFactoryDefaults(areas);
        std::memcpy(form->FunctionLayer[0].data(), areas.fnLayers[0].data(), 1408);
        // Every cell of the matrix holds a key: 132 keys of 54 x 54 on a
        // 56-pixel grid, the most a description can show.
        std::uint8_t* image = form->HwConfigImage.data();
        image[564] = 22;
        image[565] = 6;
        for (int c = 0; c < 22; ++c) {
            for (int r = 0; r < 6; ++r) {
                std::uint8_t* e = image + 566 + 84 * c + 14 * r;
                e[1] = 0x80;
                e[2] = static_cast<std::uint8_t>(56 * c);
                e[3] = static_cast<std::uint8_t>((56 * c) >> 8);
                e[4] = static_cast<std::uint8_t>(60 * r);
                e[6] = 54;
                e[7] = 54 << 1;
                e[8] = static_cast<std::uint8_t>(c * 6 + r);
            }
        }
        form->PageControl1->SetActivePage(form->TabSheet1);
        form->Show();
        form->BuildFunctionLayerIcons(0);
        ProcessMessages();
    }
    ~Window() {
        form.reset();
        SetProgramFolder("");
    }

    RunFolder run{"keyvane_editors_bench"};
    const fs::path& folder = run.Path();
    ScriptedModal modal;
    std::unique_ptr<TMainForm> form;
};

void BM_RebuildKeyPicture(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        window.form->BuildFunctionLayerIcons(0);
        ProcessMessages();
    }
    state.counters["icons"] = static_cast<double>(window.form->FunctionLayerIcons.size());
}
BENCHMARK(BM_RebuildKeyPicture)->Arg(96)->Arg(144)->Unit(benchmark::kMillisecond);

void BM_RedrawOneKey(benchmark::State& state) {
    Window window(static_cast<int>(state.range(0)));
    std::uint8_t* slot = window.form->FunctionLayer[0].data() + 704 + 4 * 50;
    for (auto _ : state) {
        slot[0] = slot[0] == 1 ? 2 : 1;
        window.form->RedrawFunctionLayerKey(50);
        ProcessMessages();
    }
}
BENCHMARK(BM_RedrawOneKey)->Arg(96)->Arg(144)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
