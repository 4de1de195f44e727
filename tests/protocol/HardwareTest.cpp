// The hardware description: the key filters and writing a *.PhyCfg file to
// the simulated keyboard.
#include <sys/stat.h>

#include "KbdsimWindowFixture.h"
#include "ProtocolCodes.h"

namespace {

using Hardware = KbdsimWindowFixture;

// Key attributes sit in HwConfigImage from offset 244, one byte for each key 0 to 175. Keys
// outside that range get no byte, and both filters must hide them. Attribute 0xB0 hides a key only
// from the LED picker, 0xB1 and 0xB2 hide it from both, and 0xAF, just below, hides it from
// neither.
TEST_F(Hardware, KeyFiltersHideTheSpecialKeys) {
    TMainForm& form = Start();
    struct Case {
        int key;
        std::uint8_t attribute;
        bool hidden;         // LED picker, custom backlight
        bool hiddenTrigger;  // trigger-layer picture
    };
    for (const Case& c :
         {Case{0, 0x00, false, false}, Case{5, 0xB0, true, false}, Case{6, 0xB1, true, true},
          Case{7, 0xB2, true, true}, Case{175, 0xAF, false, false}, Case{176, 0x00, true, true},
          Case{255, 0x00, true, true}, Case{-1, 0x00, true, true}}) {
        if (c.key >= 0 && c.key < 176) {
            form.HwConfigImage[244 + c.key] = c.attribute;
        }
        EXPECT_EQ(form.IsHiddenKey(c.key), c.hidden) << c.key;
        EXPECT_EQ(form.IsHiddenTriggerKey(c.key), c.hiddenTrigger) << c.key;
    }
}

class HwConfigWrite : public KbdsimWindowFixture {
protected:
    // A description unlike the simulator's own, so the read-back shows it.
    std::string Image() {
        // The image is built without extra keys or a buzzer. The read-back therefore differs from
        // the simulator's default, and the buzzer group must end up hidden.
        kbdsim::HwConfigImage image =
            kbdsim::BuildHwConfigImage({.extraKeys = false, .buzzer = false});
        return std::string(image.begin(), image.end());
    }
    std::string PhyCfg(const std::string& tail = "") {
        // A PhyCfg file is two header bytes in this order, the image, and an optional tail; the
        // swapped case reverses the header bytes.
        return std::string("\x04\x86", 2) + Image() + tail;
    }
};

TEST_F(HwConfigWrite, AFileThatFailsItsChecksSendsNothing) {
    struct Case {
        const char* name;
        std::string content;  // empty: no file
        int text;
    };
    const std::string good = PhyCfg();
    // Neither may block the window; both are refused as files that cannot be opened.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.PhyCfg").c_str(), 0600), 0);
    std::filesystem::create_directory(folder_ / "folder.PhyCfg");
    // Text 334 means the file cannot be opened, 335 means the header is wrong (even a file of a
    // single byte), and 336 means the header is right but the file ends after 2417 bytes.
    for (const Case& c :
         {Case{"missing.PhyCfg", "", 334}, Case{"fifo.PhyCfg", "", 334},
          Case{"folder.PhyCfg", "", 334},
          Case{"swapped.PhyCfg", std::string("\x86\x04", 2) + Image(), 335},
          Case{"one.PhyCfg", "\x04", 335}, Case{"short.PhyCfg", good.substr(0, 2417), 336}}) {
        TMainForm& form = Connected();
        if (!c.content.empty()) {
            WriteFile(c.name, c.content);
        }
        modal_.ClearLog();
        // The confirmation is answered Yes first, so each case logs text 333 before its own
        // failure text.
        modal_.AnswerBox(IDYES);
        modal_.AnswerFile((folder_ / c.name).string());
        Press(form.Button48);
        EXPECT_EQ(form.Label26->Caption(), Text(c.text)) << c.name;
        EXPECT_EQ(modal_.BoxTexts(), (std::vector<std::string>{Text(333), Text(c.text)})) << c.name;
        // Pending messages are handled, so any write queued by the press would reach the recorder
        // before the check that nothing was sent.
        ProcessMessages();
        EXPECT_TRUE(recorder_->SentCodes().empty()) << c.name << ": " << Codes();
        EXPECT_TRUE(form.Button48->Enabled());
    }
}

TEST_F(HwConfigWrite, WritesTheWholeDescriptionAndReadsItBack) {
    for (const std::string& tail : {std::string(), std::string("ignored tail")}) {
        TMainForm& form = Connected();
        WriteFile("board.PhyCfg", PhyCfg(tail));
        modal_.ClearLog();
        modal_.AnswerBox(IDYES);
        modal_.AnswerFile((folder_ / "board.PhyCfg").string());
        Press(form.Button48);
        const auto& shown = modal_.Log();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].BoxRequest.Caption, Text(331));
        EXPECT_EQ(shown[0].BoxRequest.Flags, MB_YESNO | MB_ICONQUESTION);
        EXPECT_EQ(shown[1].FileRequest.Title, "Select a HeardWare Config File");
        EXPECT_EQ(shown[1].FileRequest.DefaultExt, "PhyCfg");
        ASSERT_EQ(shown[1].FileRequest.Filters.size(), 2u);
        EXPECT_EQ(shown[1].FileRequest.Filters[0].Description, "PhyConfigFiles(*.PhyCfg)");
        EXPECT_EQ(form.Label26->Caption(), Text(337));
        EXPECT_TRUE(form.Button38->Enabled());
        EXPECT_TRUE(form.Button48->Enabled());
        // The chain of reads runs again from the first description block.
        ASSERT_TRUE(PumpUntil([&] { return ChainEnded(form); })) << Codes();
        const std::vector<int> codes = recorder_->SentCodes();
        // 44 write frames carry the image, followed by the five reads of the chain that restarts
        // after the write.
        ASSERT_EQ(codes.size(), 44u + 5u);
        std::string sent;
        const std::vector<SentFrame> frames = recorder_->Sent();
        for (int i = 0; i < 44; ++i) {
            const SentFrame& frame = frames[static_cast<std::size_t>(i)];
            EXPECT_EQ(frame[0], CMD_WRITE_HW_CONFIG);
            // A frame's payload starts at byte 8, and its length is in byte 1. Together the
            // payloads must equal the image exactly, so the file's tail is never sent.
            sent.append(frame.begin() + 8, frame.begin() + 8 + frame[1]);
        }
        EXPECT_EQ(sent, Image());
        EXPECT_EQ(std::vector<int>(codes.begin() + 44, codes.end()),
                  (std::vector<int>{CMD_READ_HW_CONFIG1, CMD_READ_HW_CONFIG2, CMD_READ_LAYER_STATE,
                                    CMD_READ_LIGHTING, CMD_READ_BUZZER}));
        EXPECT_EQ(std::string(std::begin(form.HwConfigImage), std::end(form.HwConfigImage)),
                  Image());
        EXPECT_FALSE(form.GroupBox19->Visible());  // the new description has no buzzer
    }
}

TEST_F(HwConfigWrite, AsksFirstAndNeedsTheKeyboard) {
    TMainForm& form = Connected();
    modal_.AnswerBoxWithKey(BoxKey::Escape);  // Escape means No
    Press(form.Button48);
    EXPECT_EQ(modal_.Log().size(), 1u);  // no file dialog after "No"
    ProcessMessages();
    EXPECT_TRUE(recorder_->SentCodes().empty());

    sim_->Unplug();
    // The test waits until the window has seen the unplug, so the click meets a link in state
    // LINK_NONE.
    ASSERT_TRUE(PumpUntil([&] { return form.RwHid->GetLinkState() == LINK_NONE; }));
    modal_.ClearLog();
    form.Button48->Click();  // still enabled: losing the device changes no button
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)});
}

}  // namespace
