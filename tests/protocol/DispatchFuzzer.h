#pragma once
// Feeds arbitrary frames to the main window's report dispatch with the link
// in either state, as the reader would hand them over. Shared by the bounded
// randomized test and the libFuzzer target.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "MainForm.h"
#include "RunFolder.h"
#include "hid/FakeHid.h"
#include "vcl/ScriptedModal.h"

class DispatchFuzzer {
public:
    DispatchFuzzer();
    ~DispatchFuzzer();
    DispatchFuzzer(const DispatchFuzzer&) = delete;
    DispatchFuzzer& operator=(const DispatchFuzzer&) = delete;

    // One frame, dispatched with the keyboard or the boot loader connected.
    void Feed(bool bootLoader, const std::uint8_t frame[64]);
    TMainForm& Form() { return *form_; }
    // The window's program folder, a fresh one of this fuzzer's.
    const std::filesystem::path& Folder() const { return folder_.Path(); }

private:
    void Connect(bool bootLoader);

    RunFolder folder_{"keyvane_fuzz"};
    ScriptedModal modal_;
    std::shared_ptr<hid::FakeHidBackend> backend_;
    std::shared_ptr<hid::FakeInterface> device_;
    std::unique_ptr<TMainForm> form_;
    bool bootLoader_ = false;
    unsigned fed_ = 0;
};
