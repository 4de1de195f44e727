// The boot loader with the real main window and the simulated keyboard:
// switching there and back, the firmware file, flashing, restoring the
// defaults, and losing the device while flashing.
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <random>

#include "KbdsimWindowFixture.h"
#include "ProtocolCodes.h"
#include "win/MessageWindow.h"

namespace {

class BootLoader : public KbdsimWindowFixture {
protected:
    // The window with the simulated keyboard already in its boot loader.
    TMainForm& StartInBootLoader(bool pace = false) {
        kbdsim::SimConfig config;
        config.model.startMode = kbdsim::Mode::BootLoader;
        config.pace = pace;
        TMainForm& form = StartWith(config);
        Poll(form);
        EXPECT_TRUE(PumpUntil([&] { return form.Button45->Enabled(); }));
        WaitUntilWritten(form);
        recorder_->Clear();
        modal_.ClearLog();
        return form;
    }

    std::vector<std::uint8_t> Payload(std::size_t length) {
        std::vector<std::uint8_t> payload(length);
        std::mt19937 random(static_cast<unsigned>(length));
        for (std::uint8_t& byte : payload) {
            byte = static_cast<std::uint8_t>(random());
        }
        return payload;
    }
    // A firmware file for boot loader `bl` whose header states `stated`
    // payload bytes (by default as many as it has).
    std::string FirmwareFile(const std::vector<std::uint8_t>& payload, std::uint8_t bl = 1,
                             std::int64_t stated = -1, std::uint8_t magic0 = 0x82,
                             std::uint8_t magic1 = 0x81) {
        const auto length = static_cast<std::uint32_t>(stated < 0 ? payload.size() : stated);
        std::string file = {
            static_cast<char>(magic0), static_cast<char>(magic1), 4, static_cast<char>(bl), 0, 0};
        for (int i = 0; i < 4; ++i) {
            file += static_cast<char>(length >> (8 * i));
        }
        file += std::string(4, '\0');
        file.append(payload.begin(), payload.end());
        return file;
    }

    std::string Choose(TMainForm& form, const std::string& name, const std::string& content) {
        const std::string path = (folder_ / name).string();
        if (!content.empty()) {
            WriteFile(name, content);
        }
        modal_.AnswerFile(path);
        Press(form.Button45);
        return path;
    }

    std::vector<std::uint8_t> Flashed() {
        return sim_->WithModel(
            [](kbdsim::KeyboardModel& m) { return m.GetBootLoader().Firmware(); });
    }

    static void ExpectButtons(TMainForm& form, const std::string& on) {
        const std::pair<TButton*, const char*> buttons[] = {
            {form.Button38, "38"}, {form.Button44, "44"}, {form.Button45, "45"},
            {form.Button46, "46"}, {form.Button47, "47"}, {form.Button48, "48"}};
        for (const auto& [button, name] : buttons) {
            EXPECT_EQ(button->Enabled(), on.find(name) != std::string::npos) << "Button" << name;
        }
    }
};

TEST_F(BootLoader, SwitchesToTheBootLoaderAndBack) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    ExpectButtons(form, "38 48");
    Press(form.Button38);
    ExpectButtons(form, "");
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return form.Button45->Enabled(); }));
    EXPECT_EQ(form.Caption(),
              std::string(kBootLoaderConnectedCaption) + "   HwVer:0.1   BootLoaderVer:0.1");
    EXPECT_EQ(form.BootLoaderVersion[0], BL_VERSION_DATA);
    ExpectButtons(form, "44 45 47");
    // A keyboard-only action now refuses.
    form.Button48->Click();
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)});

    recorder_->Clear();
    Press(form.Button44);
    EXPECT_FALSE(form.Button44->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    ConnectKeyboard(form);
    EXPECT_EQ(recorder_->SentCodes().front(), BL_CMD_START_FIRMWARE);
    EXPECT_NE(form.Caption().find("(KeyBoard Connected)"), std::string::npos);
    ExpectButtons(form, "38 48");
}

TEST_F(BootLoader, FlashesSmallAndLargeFirmwareWholeAndInOrder) {
    // 500 kB is more than four queue batches of 2048 reports.
    for (const std::size_t length : {std::size_t{1000}, std::size_t{500 * 1024}}) {
        TMainForm& form = StartInBootLoader();
        const std::vector<std::uint8_t> payload = Payload(length);
        Choose(form, "fw.orv", FirmwareFile(payload));
        ExpectButtons(form, "44 45 46 47");
        Press(form.Button46);
        // The click returns once every report has been written.
        const std::uint32_t reports = static_cast<std::uint32_t>((length + 55) / 56);
        const std::vector<int> codes = recorder_->SentCodes();
        ASSERT_EQ(codes.size(), reports + 1) << length;
        EXPECT_EQ(codes.front(), BL_CMD_FW_HEADER);
        ASSERT_TRUE(PumpUntil([&] { return form.Button45->Enabled(); })) << length;
        const std::vector<std::uint8_t> flashed = Flashed();
        ASSERT_EQ(flashed.size(), payload.size());
        EXPECT_TRUE(flashed == payload) << length;
        EXPECT_EQ(form.ProgressBar1->Max(), static_cast<int>(reports));
        EXPECT_EQ(form.ProgressBar1->Position(), static_cast<int>(reports));
        // The bar followed every report written, across writer runs.
        EXPECT_EQ(form.FlashReportsWritten, reports + 1);
        EXPECT_EQ(form.Flashing, 0);
        // The file was closed when flashing began: no second flash from it.
        ExpectButtons(form, "44 45 47");
        EXPECT_TRUE(modal_.BoxTexts().empty());
        // The last word tells the user what is left to do.
        EXPECT_TRUE(PumpUntil([&] { return form.Label26->Caption() == Text(202); }))
            << form.Label26->Caption();
    }
}

TEST_F(BootLoader, AHeaderTheBootLoaderRefusesIsReportedAsRefused) {
    TMainForm& form = StartInBootLoader();
    Choose(form, "empty.orv", FirmwareFile({}));  // a payload of 0 bytes passes our checks
    Press(form.Button46);
    EXPECT_TRUE(PumpUntil([&] { return form.Label26->Caption() == Text(201); }))
        << form.Label26->Caption();
}

TEST_F(BootLoader, FirmwareFilesThatFailTheirChecksAreNotFlashable) {
    const std::vector<std::uint8_t> payload = Payload(100);
    struct Case {
        const char* name;
        std::string content;  // empty: no such file
        int text;
    };
    const Case cases[] = {
        {"missing.orv", "", 340},
        {"fifo.orv", "", 340},    // would block the window in open() for ever
        {"folder.orv", "", 340},  // not a regular file either
        {"swapped.orv", FirmwareFile(payload, 1, -1, 0x81, 0x82), 341},
        {"tiny.orv", "\x82", 341},
        {"other.orv", FirmwareFile(payload, 2), 342},
        {"longer.orv", FirmwareFile(payload, 1, 99), 343},
        {"shorter.orv", FirmwareFile(payload, 1, 101), 343},
        {"huge.orv", FirmwareFile(Payload(kFirmwarePayloadLimit + 1)), 343},
    };
    ASSERT_EQ(::mkfifo((folder_ / "fifo.orv").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_ / "folder.orv");
    TMainForm& form = StartInBootLoader();
    for (const Case& c : cases) {
        // A good file chosen before: a failed choice drops it.
        Choose(form, "good.orv", FirmwareFile(payload));
        ASSERT_TRUE(form.Button46->Enabled());
        modal_.ClearLog();
        Choose(form, c.name, c.content);
        EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(c.text)}) << c.name;
        EXPECT_EQ(form.Label26->Caption(), Text(c.text)) << c.name;
        EXPECT_FALSE(form.Button46->Enabled()) << c.name;
        EXPECT_FALSE(form.FirmwareFile.IsOpen()) << c.name;
    }
    // The largest payload there is passes.
    modal_.ClearLog();
    Choose(form, "limit.orv", FirmwareFile(Payload(kFirmwarePayloadLimit)));
    EXPECT_TRUE(form.Button46->Enabled());
    EXPECT_TRUE(modal_.BoxTexts().empty());
    ProcessMessages();
    EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();

    // Cancelling the dialog keeps the choice.
    modal_.AnswerFile("");
    Press(form.Button45);
    EXPECT_TRUE(form.Button46->Enabled());
    EXPECT_TRUE(form.FirmwareFile.IsOpen());
    const auto& dialog = modal_.Log().back().FileRequest;
    EXPECT_EQ(dialog.Title, "Select a Orv Firmware File...");
    EXPECT_EQ(dialog.DefaultExt, "");
    ASSERT_EQ(dialog.Filters.size(), 2u);
    EXPECT_EQ(dialog.Filters[0].Description, "Firmware File(*.orv)");
    EXPECT_EQ(dialog.Filters[0].Pattern, "*.orv");
}

TEST_F(BootLoader, AFileChangedAfterItsChoiceIsRefusedBeforeAnythingIsSent) {
    const std::vector<std::uint8_t> payload = Payload(5000);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> change;
        int text;
    };
    const Case cases[] = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, 340},
        {"cut short",
         [](const std::string& path) { std::filesystem::resize_file(path, 14 + 2000); }, 343},
        {"grown",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary | std::ios::app) << "more";
         },
         343},
    };
    TMainForm& form = StartInBootLoader();
    for (const Case& c : cases) {
        const std::string path = Choose(form, "fw.orv", FirmwareFile(payload));
        ASSERT_TRUE(form.Button46->Enabled());
        c.change(path);
        modal_.ClearLog();
        Press(form.Button46);
        EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(c.text)}) << c.what;
        ProcessMessages();
        EXPECT_TRUE(recorder_->SentCodes().empty()) << c.what;
        EXPECT_FALSE(form.Button46->Enabled()) << c.what;
        ExpectButtons(form, "44 45 47");  // nothing went out, nothing to wait for
    }
}

TEST_F(BootLoader, RestoringTheDefaultsAsksFirst) {
    TMainForm& form = StartInBootLoader();
    modal_.AnswerBoxWithKey(BoxKey::Escape);  // Escape means No
    Press(form.Button47);
    ProcessMessages();
    EXPECT_TRUE(recorder_->SentCodes().empty());
    ExpectButtons(form, "44 45 47");
    const auto& box = modal_.Log().back().BoxRequest;
    EXPECT_EQ(box.Text, Text(330));
    EXPECT_EQ(box.Caption, Text(331));

    modal_.AnswerBox(IDYES);
    Press(form.Button47);
    EXPECT_EQ(form.Label26->Caption(), Text(332));
    ExpectButtons(form, "");
    // The boot loader answers progress 1 of 1, then its status.
    ASSERT_TRUE(PumpUntil([&] { return form.Button47->Enabled(); }));
    EXPECT_EQ(recorder_->SentCodes(), std::vector<int>{BL_CMD_RESTORE_DEFAULTS});
    ExpectButtons(form, "44 45 47");
    ASSERT_TRUE(PumpUntil([&] { return form.Label26->Caption() == Text(203); }));
}

TEST_F(BootLoader, RestoringTheDefaultsWithAFirmwareChosenKeepsItFlashable) {
    TMainForm& form = StartInBootLoader();
    Choose(form, "fw.orv", FirmwareFile(Payload(100)));
    ExpectButtons(form, "44 45 46 47");
    modal_.AnswerBox(IDYES);
    Press(form.Button47);
    ExpectButtons(form, "");  // no flashing while the defaults are restored
    ASSERT_TRUE(PumpUntil([&] { return form.Button47->Enabled(); }));
    ExpectButtons(form, "44 45 46 47");  // back at the progress total, file and all
    EXPECT_TRUE(form.FirmwareFile.IsOpen());
}

// Every device button refuses with text 211, and sends nothing, when the
// device it needs is not the one connected.
TEST_F(BootLoader, DeviceButtonsRefuseInEveryWrongLinkState) {
    struct Button {
        const char* name;
        TButton* TMainForm::*button;
        LinkState needs;
    };
    const Button buttons[] = {{"Button38", &TMainForm::Button38, LINK_KEYBOARD},
                              {"Button48", &TMainForm::Button48, LINK_KEYBOARD},
                              {"Button44", &TMainForm::Button44, LINK_BOOT_LOADER},
                              {"Button47", &TMainForm::Button47, LINK_BOOT_LOADER}};
    for (const LinkState state : {LINK_NONE, LINK_KEYBOARD, LINK_BOOT_LOADER}) {
        TMainForm* form = nullptr;
        if (state == LINK_NONE) {
            form = &StartWith();
        } else if (state == LINK_KEYBOARD) {
            form = &StartWith();
            ConnectKeyboard(*form);
        } else {
            form = &StartInBootLoader();
        }
        ASSERT_EQ(form->RwHid != nullptr ? form->RwHid->GetLinkState() : LINK_NONE, state);
        for (const Button& b : buttons) {
            if (b.needs == state) {
                continue;
            }
            recorder_->Clear();
            modal_.ClearLog();
            // Clicked as the user can while the button is still enabled
            // from before the link changed.
            (form->*b.button)->SetEnabled(true);
            (form->*b.button)->Click();
            ProcessMessages();
            EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)})
                << b.name << " in state " << int{state};
            EXPECT_TRUE(recorder_->SentCodes().empty()) << b.name << " in state " << int{state};
        }
    }
}

TEST_F(BootLoader, RepliesSetTheStatusLineAndTheBar) {
    TMainForm& form = StartInBootLoader();
    struct Case {
        std::uint8_t code;
        int text;
    };
    for (const Case& c : {Case{1, 200}, Case{2, 201}, Case{4, 202}, Case{5, 203}, Case{6, 204}}) {
        const std::uint8_t frame[64] = {c.code, 0xFF, 0xFF};
        form.DispatchFrame(frame);
        EXPECT_EQ(form.Label26->Caption(), Text(c.text)) << int(c.code);
    }
    for (TButton* button : {form.Button44, form.Button45, form.Button47}) {
        button->SetEnabled(false);
    }
    std::uint8_t progress[64] = {BL_PROGRESS, 9, 0, 0, 0, 10, 0, 0, 0};
    form.DispatchFrame(progress);
    EXPECT_EQ(form.ProgressBar1->Max(), 10);
    EXPECT_EQ(form.ProgressBar1->Position(), 9);
    ExpectButtons(form, "");
    progress[1] = 10;
    form.DispatchFrame(progress);
    EXPECT_EQ(form.ProgressBar1->Position(), 10);
    EXPECT_EQ(form.Label26->Caption(), Text(205));
    ExpectButtons(form, "44 45 47");

    // The writer's progress moves the bar only while flashing to the boot loader.
    form.Flashing = 1;
    PostMessage(form.Handle(), WM_HID_WRITE_STATUS, HID_WRITE_PROGRESS, 1);
    ProcessMessages();
    EXPECT_EQ(form.ProgressBar1->Position(), 1);
    form.Flashing = 0;
}

TEST_F(BootLoader, WriteProgressWithTheKeyboardLeavesTheBar) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    form.ProgressBar1->SetPosition(5);
    form.Flashing = 1;
    PostMessage(form.Handle(), WM_HID_WRITE_STATUS, HID_WRITE_PROGRESS, 40);
    ProcessMessages();
    form.Flashing = 0;
    EXPECT_EQ(form.ProgressBar1->Position(), 5);
}

TEST_F(BootLoader, LosingTheDeviceWhileFlashingShowsText210AndThePollFindsItAgain) {
    TMainForm& form = StartInBootLoader();
    const std::vector<std::uint8_t> payload = Payload(300000);
    Choose(form, "fw.orv", FirmwareFile(payload));
    sim_->SetUnplugAfter(3000);
    sim_->SetReplugDelay(0);
    Press(form.Button46);
    // The upload ended when the device went; the rest was never sent.
    EXPECT_EQ(form.Flashing, 0);
    ASSERT_TRUE(PumpUntil([&] { return !modal_.BoxTexts().empty(); }));
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(210)});
    EXPECT_LT(Flashed().size(), payload.size());
    ExpectButtons(form, "");  // until a boot loader answers again
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    const std::size_t sentBefore = recorder_->SentCodes().size();
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return form.Button45->Enabled(); }));
    ExpectButtons(form, "44 45 47");
    // Only the version request reached the boot loader found again; no
    // firmware.
    EXPECT_EQ(SentCodesWithoutRetries(sentBefore), std::vector<int>{BL_CMD_GET_VERSION});
}

// A keyboard whose firmware does not fit goes to its boot loader once a run:
// started again without an update, it is left running its firmware, so that
// it still types, and the title says why nothing can be edited. The user
// can still send it to the boot loader by hand.
TEST_F(BootLoader, AMisfittingKeyboardIsSentToItsBootLoaderOnceARun) {
    kbdsim::SimConfig config;
    config.model.versions = {1, 3, 1};
    TMainForm& form = StartWith(config);
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_ENTER_BOOT_LOADER) == 1; }));
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return form.Button44->Enabled(); }));
    EXPECT_TRUE(form.InOwnBootLoader);

    // Started again without an update: the same misfit comes back.
    modal_.ClearLog();
    recorder_->Clear();
    Press(form.Button44);
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return form.MisfitLeftRunning; }));
    PumpFor(std::chrono::milliseconds(100));
    // Only the start and the version request: no switch, no configuration read.
    EXPECT_EQ(SentCodesWithoutRetries(), (std::vector<int>{BL_CMD_START_FIRMWARE, CMD_GET_VERSION}));
    EXPECT_TRUE(modal_.BoxTexts().empty());
    EXPECT_EQ(form.RwHid->GetLinkState(), LINK_KEYBOARD);
    EXPECT_EQ(form.Caption(),
              StateCaption(Text(701)) + "   HwVer:0.1   FwVer:0.3   BootLoaderVer:0.1");
    EXPECT_EQ(form.PageControl1->ActivePage(), form.TabSheet13);
    ExpectButtons(form, "38");

    // Nothing is written to it.
    recorder_->Clear();
    modal_.ClearLog();
    Press(form.Button2);
    Press(form.Button18);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>(2, Text(211)));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(recorder_->SentCodes().empty()) << Codes();

    // The user sends it there by hand; closing then leaves it there.
    Press(form.Button38);
    ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
    Poll(form);
    ASSERT_TRUE(PumpUntil([&] { return form.Button44->Enabled(); }));
    EXPECT_FALSE(form.InOwnBootLoader);
    recorder_->Clear();
    form.Close();
    EXPECT_EQ(form.Closing, 1);
    EXPECT_EQ(SentCount(BL_CMD_START_FIRMWARE), 0);
}

// Closing Keyvane while the keyboard waits in the boot loader that Keyvane
// sent it to starts the keyboard's firmware, so that it types again; once a
// firmware was sent to it, closing leaves it as it is; and a close asked for
// while the firmware is written waits for the last report.
// Closes a window when its message arrives.
struct Closer : MessageWindow {
    static constexpr std::uint32_t kClose = WM_USER + 1;
    explicit Closer(TForm& form) : Form(form) {}
    void Dispatch(TMessage& message) override {
        if (message.Msg == kClose) {
            Form.Close();
            return;
        }
        MessageWindow::Dispatch(message);
    }
    TForm& Form;
};

TEST_F(BootLoader, ClosingFromItsOwnBootLoaderStartsTheFirmwareAndNeverCutsAFlash) {
    struct Case {
        const char* name;
        bool flash;          // a firmware was written before the close
        bool whileFlashing;  // the close comes while it is written
    };
    for (const Case& c : {Case{"nothing sent", false, false}, Case{"after a flash", true, false},
                          Case{"during a flash", true, true}}) {
        SCOPED_TRACE(c.name);
        kbdsim::SimConfig config;
        config.model.versions = {1, 3, 1};
        config.pace = c.whileFlashing;
        TMainForm& form = StartWith(config);
        Poll(form);
        ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
        Poll(form);
        ASSERT_TRUE(PumpUntil([&] { return form.Button45->Enabled(); }));
        const std::vector<std::uint8_t> payload = Payload(20000);
        if (c.flash) {
            Choose(form, "fw.orv", FirmwareFile(payload));
            // The user closes the window as the payload begins to go out:
            // the writer's thread posts the click through the program's own
            // message queue, which the pump of the upload handles.
            Closer closer(form);
            if (c.whileFlashing) {
                auto asked = std::make_shared<std::atomic<bool>>(false);
                const WindowHandle target = closer.Handle();
                recorder_->SetBeforeWrite([target, asked](const SentFrame& frame) {
                    if (frame[0] == BL_CMD_FW_DATA && !asked->exchange(true)) {
                        PostMessage(target, Closer::kClose, 0, 0);
                    }
                });
            }
            Press(form.Button46);
            recorder_->SetBeforeWrite(nullptr);
            EXPECT_EQ(Flashed(), payload);
        }
        recorder_->Clear();
        if (!c.whileFlashing) {
            form.Close();
        }
        EXPECT_EQ(form.Closing, 1);
        EXPECT_EQ(SentCount(BL_CMD_START_FIRMWARE), c.flash ? 0 : 1) << Codes();
        EXPECT_EQ(sim_->WithModel([](kbdsim::KeyboardModel& m) { return m.GetMode(); }),
                  c.flash ? kbdsim::Mode::BootLoader : kbdsim::Mode::Keyboard);
    }
}

}  // namespace
