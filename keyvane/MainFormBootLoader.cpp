// The keyboard's boot loader: its version, status and progress replies, and
// the system tab's firmware buttons. Filled in with the firmware update.
#include "MainForm.h"

void TMainForm::OnBootLoaderVersion(const std::uint8_t*) {}
void TMainForm::OnBootLoaderStatus(const std::uint8_t*) {}
void TMainForm::OnBootLoaderProgress(const std::uint8_t*) {}
void TMainForm::Button38Click(TObject*) {}
void TMainForm::Button44Click(TObject*) {}
void TMainForm::Button45Click(TObject*) {}
void TMainForm::Button46Click(TObject*) {}
void TMainForm::Button47Click(TObject*) {}
