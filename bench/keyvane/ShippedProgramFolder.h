#pragma once
// A program folder of the shipped language and usage-name files, as a
// user's installation has, for the window benchmarks; removed again by the
// destructor. RunWindowBenchmarks is such a benchmark's whole main.

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramFolder.h"
#include "RunFolder.h"
#include "Screen.h"
#include "vcl/Forms.h"

class ShippedProgramFolder {
public:
    // `data`: the project's data folder. KV_BENCH_STYLE=<window style number>
    // runs the benchmark with that window style.
    ShippedProgramFolder(const std::string& name, const std::filesystem::path& data)
        : run_(name) {
        namespace fs = std::filesystem;
        const fs::path& folder = run_.Path();
        fs::create_directories(folder / "Language");
        for (const auto& file : fs::directory_iterator(data / "Language")) {
            fs::copy_file(file.path(), folder / "Language" / file.path().filename());
        }
        for (const char* file : {"MediaKeyCode.ini", "KeyBoardCode.ini", "Skin.ini"}) {
            fs::copy_file(data / file, folder / file);
        }
        if (const char* style = std::getenv("KV_BENCH_STYLE")) {
            std::ofstream(folder / "Skin.ini")
                << "[SkinCfg]\nSkinID=" << style << "\n[Language]\nName=English.ini\n";
        }
        SetProgramFolder(folder.string());
    }
    ~ShippedProgramFolder() { SetProgramFolder(""); }
    ShippedProgramFolder(const ShippedProgramFolder&) = delete;
    ShippedProgramFolder& operator=(const ShippedProgramFolder&) = delete;

private:
    RunFolder run_;
};

// The registered benchmarks on the offscreen platform, in a program folder
// named after `name`, on a screen of 1920 x 1080.
inline int RunWindowBenchmarks(int argc, char** argv, const std::string& name) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    const ShippedProgramFolder folder(name, KV_DATA_FOLDER);
    SetScreenSize(1920, 1080);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
