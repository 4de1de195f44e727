/*
 * Each test gets a new RunFolder directory, which SetUp makes the program folder, so the loaders
 * see only the files Write puts there. TearDown clears the program folder before it releases the
 * directory.
 */
#pragma once
// A fresh program folder per test, so the loaders read fixture files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ProgramFolder.h"
#include "RunFolder.h"

class TempProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        run_.emplace("keyfunc_test");
        dir_ = run_->Path();
        SetProgramFolder(dir_.string());
    }
    void TearDown() override {
        SetProgramFolder("");
        run_.reset();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    std::optional<RunFolder> run_;
    std::filesystem::path dir_;
};
