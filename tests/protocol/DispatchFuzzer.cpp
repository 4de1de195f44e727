#include "DispatchFuzzer.h"

#include "ProgramFolder.h"
#include "Screen.h"
#include "win/Messages.h"

DispatchFuzzer::DispatchFuzzer() {
    SetProgramFolder(folder_.String());
    SetScreenPixelsPerInch(96, 96);
    backend_ = std::make_shared<hid::FakeHidBackend>();
    hid::InstallBackend(backend_);
    device_ = backend_->Add(0x0483, 0x8601, 2);
    form_ = std::make_unique<TMainForm>(nullptr);
    form_->Timer1->SetEnabled(false);  // the fuzzer decides what is connected
    Connect(false);
}

DispatchFuzzer::~DispatchFuzzer() {
    form_.reset();
    hid::RemoveBackend(backend_);
    SetProgramFolder("");
    SetScreenPixelsPerInch(0, 0);
}

// The same interface answers as the keyboard or as its boot loader, by the
// product id it reports when opened.
void DispatchFuzzer::Connect(bool bootLoader) {
    MyRwHid& link = *form_->RwHid;
    if (link.GetLinkState() != LINK_NONE) {
        link.ClearDevice();
    }
    device_->SetAttributes(0x0483, bootLoader ? 0x8602 : 0x8601);
    link.OpenDevice();
    bootLoader_ = bootLoader;
}

void DispatchFuzzer::Feed(bool bootLoader, const std::uint8_t frame[64]) {
    if (bootLoader != bootLoader_ || form_->RwHid->GetLinkState() == LINK_NONE) {
        Connect(bootLoader);
    }
    form_->DispatchFrame(frame);
    // What the handlers sent makes the writer post its statuses.
    if (++fed_ % 64 == 0) {
        ProcessMessages();
        modal_.ClearLog();
    }
}
