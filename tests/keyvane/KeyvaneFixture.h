/*
 * Gives each test a fresh program folder seeded with the fixture language files, a fixed 96
 * pixels-per-inch 1920 by 1080 screen, and a scripted answerer for message boxes. Tests write and
 * read settings files relative to that folder and build the main form through Start. SetUp
 * prepares the folder and screen before any form exists. TearDown destroys the form first, then
 * restores the system style, program folder and screen, and removes the run folder last, undoing
 * SetUp in reverse order.
 */
#pragma once
// A program folder of its own for each test (with the fixture language
// files), a 96 pixels-per-inch screen, and an answerer for the message boxes.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>

#include "MainForm.h"
#include "ProgramFolder.h"
#include "RunFolder.h"
#include "Screen.h"
#include "vcl/ScriptedModal.h"
#include "vcl/Themes.h"

class KeyvaneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        run_.emplace("keyvane");
        folder_ = run_->Path();
        std::filesystem::create_directories(folder_ / "Language");
        for (const auto& file : std::filesystem::directory_iterator(KV_FIXTURE_LANGUAGES)) {
            std::filesystem::copy_file(file.path(), folder_ / "Language" / file.path().filename());
        }
        // Set before Start so the form looks for Skin.ini and the Language folder under folder_.
        SetProgramFolder(folder_.string());
        SetScreenPixelsPerInch(96, 96);
        SetScreenSize(1920, 1080);
    }

    void TearDown() override {
        form_.reset();
        TStyleManager::TrySetStyle(TStyleManager::SystemStyleName);
        SetProgramFolder("");
        SetScreenPixelsPerInch(0, 0);
        SetScreenSize(0, 0);
        run_.reset();
    }

    void WriteFile(const std::string& relative, const std::string& text) {
        // Binary mode writes the bytes as given, so tests control line ends exactly; for example
        // "\r\n" stays two bytes.
        std::ofstream(folder_ / relative, std::ios::binary) << text;
    }

    std::string ReadFile(const std::string& relative) {
        std::ifstream in(folder_ / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TMainForm& Start() {
        // Resetting first destroys any earlier form before the new one is built, so a second Start
        // in one test acts as a restart that reads what the first form left on disk.
        form_.reset();
        form_ = std::make_unique<TMainForm>(nullptr);
        return *form_;
    }

    // What a user's pick in a drop-down list does.
    static void Choose(TComboBox* combo, int index) {
        auto* box = static_cast<QComboBox*>(combo->Widget());
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so it is emitted by hand to run the
        // handler tied to a user's pick.
        emit box->activated(index);
    }

    // What a user's click on a tab does.
    static void ClickTab(TPageControl* pages, TTabSheet* sheet) {
        QTabBar* bar = static_cast<QTabWidget*>(pages->Widget())->tabBar();
        // Presses at the centre of the tab's rectangle; in QTabBar the press alone selects the
        // tab, with no release needed.
        const QPoint at = bar->tabRect(sheet->PageIndex()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
    }

    std::optional<RunFolder> run_;
    std::filesystem::path folder_;
    ScriptedModal modal_;
    std::unique_ptr<TMainForm> form_;
};
