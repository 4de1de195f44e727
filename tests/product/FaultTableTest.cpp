// Every transfer of the window against a keyboard that fails in its middle:
// pulled out, a reply cut short, a reply dropped. Whatever the fault, the
// program does not crash, applies nothing half (the area it was filling or
// the keyboard's area it was writing is as before), gives every button back
// (a reply that does not come holds its download's button until the cable
// is pulled, as the user then does), finds the keyboard again when it is
// plugged in, and the same transfer then succeeds.
//
// Uploads are not answered: for them the reply faults hit what follows the
// upload, where something does (the hardware description is read back; the
// boot loader reports its status while a firmware is written).
#include <algorithm>
#include <fstream>
#include <map>
#include <random>

#include "ProtocolCodes.h"
#include "TwoKeyboardsFixture.h"

namespace {

enum class Fault { Unplugged, CutShort, Dropped };
enum class Kind { Download, Upload, HwRead, HwWrite, Firmware };

struct Row {
    Kind What;
    int Area;   // kEditorAreas entry (downloads and uploads)
    int Index;  // its layer or group
    Fault How;
    std::uint8_t ArmOn;  // the fault is set as the first report with this code goes out
    long UnplugAfter;    // reports from then until the keyboard is gone
    // A lost reply nothing waits for: the transfer completes regardless.
    bool Completes = false;
};

// clang-format off
const Row kRows[] = {
    // The editors' areas: a download with each fault...
    {Kind::Download, 0, 5,  Fault::Unplugged, CMD_READ_FN_LAYER, 9},
    {Kind::Download, 0, 5,  Fault::CutShort,  CMD_READ_FN_LAYER, 0},
    {Kind::Download, 0, 5,  Fault::Dropped,   CMD_READ_FN_LAYER, 0},
    {Kind::Download, 1, 3,  Fault::Unplugged, CMD_READ_TRIG_LAYER, 30},
    {Kind::Download, 1, 3,  Fault::CutShort,  CMD_READ_TRIG_LAYER, 0},
    {Kind::Download, 1, 3,  Fault::Dropped,   CMD_READ_TRIG_LAYER, 0},
    {Kind::Download, 2, 37, Fault::Unplugged, CMD_READ_MACRO, 20},
    {Kind::Download, 2, 37, Fault::CutShort,  CMD_READ_MACRO, 0},
    {Kind::Download, 2, 37, Fault::Dropped,   CMD_READ_MACRO, 0},
    {Kind::Download, 3, 0,  Fault::Unplugged, CMD_READ_LOCK_KEYS, 10},
    {Kind::Download, 3, 0,  Fault::CutShort,  CMD_READ_LOCK_KEYS, 0},
    {Kind::Download, 3, 0,  Fault::Dropped,   CMD_READ_LOCK_KEYS, 0},
    {Kind::Download, 4, 61, Fault::Unplugged, CMD_READ_PICTURE, 5},
    {Kind::Download, 4, 61, Fault::CutShort,  CMD_READ_PICTURE, 0},
    {Kind::Download, 4, 61, Fault::Dropped,   CMD_READ_PICTURE, 0},
    // ...and an upload pulled out in its middle.
    {Kind::Upload, 0, 5,  Fault::Unplugged, CMD_FN_LAYER_DATA, 12},
    {Kind::Upload, 1, 3,  Fault::Unplugged, CMD_TRIG_LAYER_DATA, 30},
    {Kind::Upload, 2, 37, Fault::Unplugged, CMD_MACRO_DATA, 20},
    {Kind::Upload, 3, 0,  Fault::Unplugged, CMD_LOCK_KEY_DATA, 10},
    {Kind::Upload, 4, 61, Fault::Unplugged, CMD_PICTURE_DATA, 4},
    // The hardware description read when the keyboard is found.
    {Kind::HwRead, 0, 0, Fault::Unplugged, CMD_READ_HW_CONFIG1, 4},
    {Kind::HwRead, 0, 0, Fault::CutShort,  CMD_READ_HW_CONFIG1, 0},
    {Kind::HwRead, 0, 0, Fault::Dropped,   CMD_READ_HW_CONFIG1, 0},
    // A description written from a file; its read-back loses the reply.
    {Kind::HwWrite, 0, 0, Fault::Unplugged, CMD_WRITE_HW_CONFIG, 20},
    {Kind::HwWrite, 0, 0, Fault::CutShort,  CMD_READ_HW_CONFIG1, 0},
    {Kind::HwWrite, 0, 0, Fault::Dropped,   CMD_READ_HW_CONFIG1, 0},
    // A firmware written to the boot loader; the status after its header
    // is one report, so cut short it is lost as well.
    {Kind::Firmware, 0, 0, Fault::Unplugged, BL_CMD_FW_DATA, 150},
    {Kind::Firmware, 0, 0, Fault::CutShort,  BL_CMD_FW_HEADER, 0, true},
    {Kind::Firmware, 0, 0, Fault::Dropped,   BL_CMD_FW_HEADER, 0, true},
};
// clang-format on

std::string NameOf(const Row& row) {
    static const char* kinds[] = {"download", "upload", "hardware description read",
                                  "hardware description write", "firmware"};
    static const char* faults[] = {"unplugged", "reply cut short", "reply dropped"};
    std::string name = kinds[static_cast<int>(row.What)];
    if (row.What == Kind::Download || row.What == Kind::Upload) {
        name += std::string(" of ") + kEditorAreas[row.Area].Name + " " + std::to_string(row.Index);
    }
    return name + ", " + faults[static_cast<int>(row.How)];
}

using Bytes = std::vector<std::uint8_t>;

Bytes RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes bytes(size);
    std::generate(bytes.begin(), bytes.end(), [&] { return static_cast<std::uint8_t>(rng()); });
    return bytes;
}

class FaultTable : public TwoKeyboardsFixture {
protected:
    // The names of the buttons that are enabled: what the user can press.
    std::string EnabledButtons(TMainForm& form) {
        std::string on;
        for (int n = 1; n <= 60; ++n) {
            auto* button = dynamic_cast<TButton*>(form.FindComponent("Button" + std::to_string(n)));
            if (button != nullptr && button->Enabled()) {
                on += std::to_string(n) + " ";
            }
        }
        return on;
    }

    Bytes DeviceArea(const Row& row) {
        const kbdsim::DeviceAreas areas = SimAreas();
        const EditorArea& area = kEditorAreas[row.Area];
        const std::uint8_t* bytes = area.Device(areas, row.Index);
        return Bytes(bytes, bytes + area.Size);
    }
    void SetDeviceArea(const Row& row, const Bytes& bytes) {
        sim_->WithModel([&](kbdsim::KeyboardModel& model) {
            const EditorArea& area = kEditorAreas[row.Area];
            auto* target = const_cast<std::uint8_t*>(area.Device(model.Areas(), row.Index));
            std::copy(bytes.begin(), bytes.end(), target);
        });
    }
    Bytes HeldArea(TMainForm& form, const Row& row) {
        const EditorArea& area = kEditorAreas[row.Area];
        const std::uint8_t* bytes = area.Held(form, row.Index);
        return Bytes(bytes, bytes + area.Size);
    }
    Bytes DeviceHw() {
        const kbdsim::DeviceAreas areas = SimAreas();
        return Bytes(areas.hwConfig.begin(), areas.hwConfig.end());
    }
    static Bytes HeldHw(TMainForm& form) {
        return Bytes(form.HwConfigImage.begin(), form.HwConfigImage.end());
    }
    Bytes Flashed() {
        return sim_->WithModel(
            [](kbdsim::KeyboardModel& m) { return m.GetBootLoader().Firmware(); });
    }

    // Finds the keyboard (or its boot loader) again after a replug.
    void Reconnect(TMainForm& form, bool bootLoader) {
        recorder_->Clear();
        if (bootLoader) {
            Poll(form);
            ASSERT_TRUE(PumpUntil([&] { return form.Button45->Enabled(); }));
        } else {
            ConnectKeyboard(form);
        }
    }

    // The keyboard's fault, set on the writer's thread as the first report
    // with the row's code goes out, before the keyboard sees it.
    void Arm(const Row& row) {
        auto armed = std::make_shared<bool>(false);
        std::shared_ptr<kbdsim::Simulator> sim = sim_;
        recorder_->SetBeforeWrite([row, sim, armed](const SentFrame& frame) {
            if (*armed || frame[0] != row.ArmOn) {
                return;
            }
            *armed = true;
            switch (row.How) {
                case Fault::Unplugged:
                    sim->SetUnplugAfter(row.UnplugAfter);
                    break;
                case Fault::CutShort:
                    sim->TruncateNextReply();
                    break;
                case Fault::Dropped:
                    sim->DropNextReply();
                    break;
            }
        });
    }

    // A description of the other layout, and a firmware, as files.
    kbdsim::HwConfigImage OtherDescription() {
        return kbdsim::BuildHwConfigImage({.extraKeys = false});
    }
    std::string WriteHwFile(const kbdsim::HwConfigImage& image) {
        std::string content = {'\x04', '\x86'};
        content.append(image.begin(), image.end());
        WriteFile("board.PhyCfg", content);
        return (folder_ / "board.PhyCfg").string();
    }
    std::string WriteFirmware(const Bytes& payload) {
        const auto length = static_cast<std::uint32_t>(payload.size());
        std::string file = {'\x82', '\x81', 4, 1, 0, 0};
        for (int i = 0; i < 4; ++i) {
            file += static_cast<char>(length >> (8 * i));
        }
        file += std::string(4, '\0');
        file.append(payload.begin(), payload.end());
        WriteFile("fw.orv", file);
        return (folder_ / "fw.orv").string();
    }

    // The transfer as the user starts it.
    void Begin(TMainForm& form, const Row& row) {
        switch (row.What) {
            case Kind::Download:
                Press(form.*kEditorAreas[row.Area].Download);
                break;
            case Kind::Upload:
                Press(form.*kEditorAreas[row.Area].Upload);
                break;
            case Kind::HwRead:
                sim_->Replug();
                Poll(form);
                break;
            case Kind::HwWrite:
                modal_.AnswerBox(IDYES);
                modal_.AnswerFile(WriteHwFile(OtherDescription()));
                Press(form.Button48);
                break;
            case Kind::Firmware:
                modal_.AnswerFile(WriteFirmware(payload_));
                Press(form.Button45);
                Press(form.Button46);
                break;
        }
    }

    Bytes payload_ = RandomBytes(20000, 7);
};

TEST_F(FaultTable, EveryTransferSurvivesItsKeyboardFailingInTheMiddle) {
    std::map<Kind, std::string> afterSuccess;  // the buttons once a transfer has succeeded
    for (const Row& row : kRows) {
        SCOPED_TRACE(NameOf(row));
        const bool bootLoader = row.What == Kind::Firmware;
        kbdsim::SimConfig config;
        if (bootLoader) {
            config.model.startMode = kbdsim::Mode::BootLoader;
        }
        TMainForm& form = StartWith(config);
        form.Show();
        Reconnect(form, bootLoader);
        modal_.ClearLog();

        const std::string buttons = EnabledButtons(form);
        // What the transfer would change, and what it must leave until it
        // succeeds.
        Bytes before;
        auto untouched = [&] {
            switch (row.What) {
                case Kind::Download:
                    return HeldArea(form, row) == before;
                case Kind::Upload:
                    return DeviceArea(row) == before;
                case Kind::HwRead:
                case Kind::HwWrite:
                    return HeldHw(form) == before;
                case Kind::Firmware:
                    return Flashed().size() < payload_.size();
            }
            return false;
        };
        auto done = [&] {
            switch (row.What) {
                case Kind::Download:
                    return HeldArea(form, row) == DeviceArea(row);
                case Kind::Upload:
                    return DeviceArea(row) == HeldArea(form, row);
                case Kind::HwRead:
                    return HeldHw(form) == DeviceHw();
                case Kind::HwWrite: {
                    const kbdsim::HwConfigImage other = OtherDescription();
                    const Bytes want(other.begin(), other.end());
                    return DeviceHw() == want && HeldHw(form) == want;
                }
                case Kind::Firmware:
                    return Flashed() == payload_;
            }
            return false;
        };
        switch (row.What) {
            case Kind::Download:
            case Kind::Upload: {
                const EditorArea& area = kEditorAreas[row.Area];
                ShowSheet(form, form.*area.Sheet);
                area.Show(form, row.Index);
                const Bytes random = RandomBytes(area.Size, static_cast<unsigned>(row.Index));
                if (row.What == Kind::Download) {
                    SetDeviceArea(row, random);
                    before = HeldArea(form, row);
                } else {
                    // Set here as the user's edits would leave it.
                    std::copy(random.begin(), random.end(), area.Held(form, row.Index));
                    form.Areas.Edited(area.Held(form, row.Index), area.Size);
                    before = DeviceArea(row);
                }
                break;
            }
            case Kind::HwRead:
                // The keyboard comes back with the other layout.
                sim_->Unplug();
                ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
                sim_->WithModel([&](kbdsim::KeyboardModel& model) {
                    model.Areas().hwConfig = OtherDescription();
                });
                before = HeldHw(form);
                break;
            case Kind::HwWrite:
                before = HeldHw(form);
                break;
            case Kind::Firmware:
                break;
        }
        recorder_->Clear();

        Arm(row);
        Begin(form, row);
        if (row.Completes) {
            // Nothing waited for the lost reply.
            ASSERT_TRUE(PumpUntil(done));
        } else {
            if (row.How != Fault::Unplugged) {
                // The transfer waits for a reply that will not come; the
                // user pulls the cable.
                PumpFor(std::chrono::milliseconds(50));
                EXPECT_TRUE(untouched());
                EXPECT_FALSE(done());
                sim_->Unplug();
            }
            ASSERT_TRUE(PumpUntil([&] { return form.Timer1->Enabled(); }));
            EXPECT_TRUE(untouched());
            EXPECT_FALSE(done());
            sim_->Replug();
            Reconnect(form, bootLoader);
            if (HasFatalFailure()) {
                return;
            }
            // Finding the keyboard again reads its description: that is
            // already the hardware description's next transfer.
            if (row.What != Kind::HwRead && row.What != Kind::HwWrite) {
                EXPECT_TRUE(untouched());
            }
        }
        recorder_->SetBeforeWrite(nullptr);
        if (row.Completes) {
            // As after the same transfer without the fault.
            ASSERT_TRUE(afterSuccess.count(row.What));
            EXPECT_TRUE(PumpUntil([&] { return EnabledButtons(form) == afterSuccess[row.What]; }))
                << EnabledButtons(form) << " / " << afterSuccess[row.What];
            continue;
        }
        EXPECT_EQ(EnabledButtons(form), buttons);

        // The same transfer again, with nothing failing. Finding the
        // keyboard again rebuilt the picture tab, whose choice starts at
        // picture 0: the user chooses again.
        if (row.What == Kind::Download || row.What == Kind::Upload) {
            kEditorAreas[row.Area].Show(form, row.Index);
        }
        if (row.What != Kind::HwRead) {
            Begin(form, row);
        }
        ASSERT_TRUE(PumpUntil(done));
        // Downloads give their button back once the reply is in.
        PumpUntil([&] { return EnabledButtons(form) == buttons; }, std::chrono::milliseconds(500));
        afterSuccess[row.What] = EnabledButtons(form);
        if (row.What != Kind::Firmware) {
            EXPECT_EQ(afterSuccess[row.What], buttons);
        }
    }
}

// A keyboard that answers the read of one layer or group with its
// neighbour's block, which names the neighbour: the block is dropped, and
// neither the layer asked for nor its neighbour changes in the window. The
// button comes back, and the next read is taken.
TEST_F(FaultTable, ABlockNamingAnotherLayerOrGroupThanAskedIsDropped) {
    TMainForm& form = StartWith();
    form.Show();
    Reconnect(form, false);
    for (int a : {0, 1, 2}) {  // the areas whose blocks name their index
        const EditorArea& area = kEditorAreas[a];
        SCOPED_TRACE(area.Name);
        for (int i : {2, 3}) {
            const Bytes random = RandomBytes(area.Size, static_cast<unsigned>(10 * a + i));
            sim_->WithModel([&](kbdsim::KeyboardModel& model) {
                std::copy(random.begin(), random.end(),
                          const_cast<std::uint8_t*>(area.Device(model.Areas(), i)));
            });
            std::fill_n(area.Held(form, i), area.Size, static_cast<std::uint8_t>(0x40 + i));
        }
        auto held = [&](int i) { return Bytes(area.Held(form, i), area.Held(form, i) + area.Size); };
        const Bytes second = held(2);
        const Bytes third = held(3);
        ShowSheet(form, form.*area.Sheet);
        area.Show(form, 2);

        sim_->AnswerNextReadWithNeighbour();
        Transfer(form.*area.Download);
        PumpFor(std::chrono::milliseconds(50));
        EXPECT_EQ(held(2), second);
        EXPECT_EQ(held(3), third);

        Transfer(form.*area.Download);
        const kbdsim::DeviceAreas device = SimAreas();
        const std::uint8_t* asked = area.Device(device, 2);
        EXPECT_TRUE(PumpUntil([&] { return held(2) == Bytes(asked, asked + area.Size); }));
        EXPECT_EQ(held(3), third);
    }
}

}  // namespace
