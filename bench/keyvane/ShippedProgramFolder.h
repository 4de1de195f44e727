#pragma once
// A program folder of the shipped language and usage-name files, as a
// user's installation has, for the window benchmarks; removed again by the
// destructor.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramFolder.h"

class ShippedProgramFolder {
public:
    // `data`: the project's data folder. KV_BENCH_STYLE=<window style number>
    // runs the benchmark with that window style.
    ShippedProgramFolder(const std::string& name, const std::filesystem::path& data)
        : folder_(std::filesystem::temp_directory_path() /
                  (name + "_" + std::to_string(getpid()))) {
        namespace fs = std::filesystem;
        fs::create_directories(folder_ / "Language");
        for (const auto& file : fs::directory_iterator(data / "Language")) {
            fs::copy_file(file.path(), folder_ / "Language" / file.path().filename());
        }
        for (const char* file : {"MediaKeyCode.ini", "KeyBoardCode.ini", "Skin.ini"}) {
            fs::copy_file(data / file, folder_ / file);
        }
        if (const char* style = std::getenv("KV_BENCH_STYLE")) {
            std::ofstream(folder_ / "Skin.ini")
                << "[SkinCfg]\nSkinID=" << style << "\n[Language]\nName=English.ini\n";
        }
        SetProgramFolder(folder_.string());
    }
    ~ShippedProgramFolder() {
        SetProgramFolder("");
        std::filesystem::remove_all(folder_);
    }
    ShippedProgramFolder(const ShippedProgramFolder&) = delete;
    ShippedProgramFolder& operator=(const ShippedProgramFolder&) = delete;

private:
    std::filesystem::path folder_;
};
