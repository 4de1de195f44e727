#pragma once
// Keyvane as a user has it: the real window, shown, against two simulated
// keyboards that it finds in turn. Keyboard A is plugged in first; keyboard
// B waits unplugged until A is pulled. Each keyboard has its own recorder of
// what was sent to it.
//
// The editors with a download and an upload button are listed once
// (kEditorAreas), with their buttons, their files and the area of the
// keyboard each stands for, for the round trip and the table of faults
// alike.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "EditorListFixture.h"
#include "ListBoxClicks.h"
#include "LocalBackend.h"

// One editor's area: a download button, an upload button, a save and a
// load button where it has a file, and the choice of layer, group or
// picture.
struct EditorArea {
    const char* Name;
    int Count;                 // layers, groups or pictures
    std::uint32_t Size;        // bytes of one
    const AreaFileKind* File;  // null: no file holds it
    TTabSheet* TMainForm::*Sheet;
    void (*Show)(TMainForm& form, int index);  // the user's choice of layer or group
    TButton* TMainForm::*Download;
    TButton* TMainForm::*Upload;
    TButton* TMainForm::*Save;  // null without a file
    TButton* TMainForm::*Load;
    // The keyboard's copy and the window's copy of area `index`.
    const std::uint8_t* (*Device)(const kbdsim::DeviceAreas& areas, int index);
    std::uint8_t* (*Held)(TMainForm& form, int index);
};

inline void ChooseItem(TComboBox* combo, int index) {
    auto* box = static_cast<QComboBox*>(combo->Widget());
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// clang-format off
inline const EditorArea kEditorAreas[] = {
    {"function layer", kbdsim::kLayers, kFunctionLayerFile.Size, &kFunctionLayerFile, &TMainForm::TabSheet1,
     [](TMainForm& form, int i) { form.LayerTabImages[i]->Click(); },
     &TMainForm::Button1, &TMainForm::Button2, &TMainForm::Button5, &TMainForm::Button4,
     [](const kbdsim::DeviceAreas& a, int i) { return a.fnLayers.at(static_cast<std::size_t>(i)).data(); },
     [](TMainForm& form, int i) { return form.FunctionLayer.at(static_cast<std::size_t>(i)).data(); }},
    {"trigger layer", kbdsim::kLayers, kTriggerLayerFile.Size, &kTriggerLayerFile, &TMainForm::TabSheet2,
     [](TMainForm& form, int i) { ChooseItem(form.ComboBox2, i); },
     &TMainForm::Button6, &TMainForm::Button7, &TMainForm::Button10, &TMainForm::Button9,
     [](const kbdsim::DeviceAreas& a, int i) { return a.trigLayers.at(static_cast<std::size_t>(i)).data(); },
     [](TMainForm& form, int i) { return form.TriggerLayer.at(static_cast<std::size_t>(i)).data(); }},
    {"macro group", kbdsim::kMacroGroups, kMacroGroupFile.Size, &kMacroGroupFile, &TMainForm::TabSheet9,
     [](TMainForm& form, int i) { ChooseItem(form.ComboBox4, i); },
     &TMainForm::Button13, &TMainForm::Button14, &TMainForm::Button15, &TMainForm::Button16,
     [](const kbdsim::DeviceAreas& a, int i) { return a.macros.at(static_cast<std::size_t>(i)).data(); },
     [](TMainForm& form, int i) { return form.MacroGroup.at(static_cast<std::size_t>(i)).data(); }},
    {"lock keys", 1, kLockKeyFile.Size, &kLockKeyFile, &TMainForm::TabSheet8,
     [](TMainForm&, int) {},
     &TMainForm::Button17, &TMainForm::Button18, &TMainForm::Button19, &TMainForm::Button20,
     [](const kbdsim::DeviceAreas& a, int) { return a.lockKeys.data(); },
     [](TMainForm& form, int) { return form.LockKeyTable.data(); }},
    {"picture", kbdsim::kPictures, kbdsim::kPictureSize, nullptr, &TMainForm::TabSheet12,
     [](TMainForm& form, int i) { ChooseItem(form.ComboBox10, i); },
     &TMainForm::Button40, &TMainForm::Button39, nullptr, nullptr,
     [](const kbdsim::DeviceAreas& a, int i) { return a.pictures.at(static_cast<std::size_t>(i)).data(); },
     [](TMainForm& form, int i) { return form.BacklightPicture.at(static_cast<std::size_t>(i)).data(); }},
};
// clang-format on

class TwoKeyboardsFixture : public EditorListFixture {
protected:
    // The window with keyboard A plugged in and B unplugged, both at their
    // factory settings; not yet connected.
    TMainForm& StartWithTwo() {
        form_.reset();
        hid::RemoveAllBackends();
        simA_ = kbdsim::Simulator::Create();
        simB_ = kbdsim::Simulator::Create();
        simB_->Unplug();
        recorderA_ = std::make_shared<RecordingBackend>(
            std::make_shared<kbdsim::LocalBackend>(simA_, "kbdsim-a"));
        recorderB_ = std::make_shared<RecordingBackend>(
            std::make_shared<kbdsim::LocalBackend>(simB_, "kbdsim-b"));
        hid::InstallBackend(recorderA_);
        hid::InstallBackend(recorderB_);
        Use(simA_, recorderA_);
        TMainForm& form = Start();
        form.Show();
        return form;
    }

    // The keyboard the fixture's helpers (ConnectKeyboard, SimAreas,
    // SentCount) look at.
    void Use(const std::shared_ptr<kbdsim::Simulator>& sim,
             const std::shared_ptr<RecordingBackend>& recorder) {
        sim_ = sim;
        recorder_ = recorder;
    }

    // Pulls `from`, waits until the window has noticed, plugs `to` in and
    // connects to it.
    void Replace(TMainForm& form, const std::shared_ptr<kbdsim::Simulator>& from,
                 const std::shared_ptr<kbdsim::Simulator>& to,
                 const std::shared_ptr<RecordingBackend>& recorder) {
        from->Unplug();
        ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
        recorder->Clear();
        to->Replug();
        Use(to, recorder);
        ConnectKeyboard(form);
    }

    void ShowSheet(TMainForm& form, TTabSheet* sheet) {
        form.PageControl1->SetActivePage(sheet);
        ProcessMessages();
    }

    std::string PathOf(const EditorArea& area, int index) {
        return (folder_ / (std::string(area.File->Extension) + std::to_string(index) + "." +
                           area.File->Extension))
            .string();
    }

    std::shared_ptr<kbdsim::Simulator> simA_;
    std::shared_ptr<kbdsim::Simulator> simB_;
    std::shared_ptr<RecordingBackend> recorderA_;
    std::shared_ptr<RecordingBackend> recorderB_;
};
