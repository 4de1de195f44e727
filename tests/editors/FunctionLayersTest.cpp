// The function-layer tab in the real main window against the simulated
// keyboard: its key picture, the mouse edits, the transfers and the files.
#include <cstring>
#include <functional>

#include <QEvent>
#include <QObject>
#include <QWidget>

#include "BlockChunker.h"
#include "FuncSelect.h"
#include "KbdsimWindowFixture.h"
#include "KeyTableWalker.h"
#include "ProtocolCodes.h"
#include "win/DeferredCall.h"

namespace {

using Layer = std::array<std::uint8_t, 1408>;

class FunctionLayers : public KbdsimWindowFixture {
protected:
    Layer SimLayer(int n) {
        return sim_->WithModel([n](kbdsim::KeyboardModel& m) {
            return m.Areas().fnLayers[static_cast<std::size_t>(n)];
        });
    }
    void SetSimLayer(int n, const Layer& layer) {
        sim_->WithModel([&](kbdsim::KeyboardModel& m) {
            m.Areas().fnLayers[static_cast<std::size_t>(n)] = layer;
        });
    }

    static TImage* IconOf(TMainForm& form, int key) {
        for (TImage* icon : form.FunctionLayerIcons) {
            if (icon->Tag() == key) {
                return icon;
            }
        }
        return nullptr;
    }

    static void Select(TMainForm& form, int layer) { form.LayerTabImages[layer]->Click(); }

    static void SetSlot(Layer& layer, std::size_t offset, std::array<std::uint8_t, 4> bytes) {
        std::memcpy(layer.data() + offset, bytes.data(), 4);
    }
    static std::array<std::uint8_t, 4> Slot(const Layer& layer, std::size_t offset) {
        std::array<std::uint8_t, 4> bytes;
        std::memcpy(bytes.data(), layer.data() + offset, 4);
        return bytes;
    }

    // Offsets at which two layers differ.
    static std::vector<std::size_t> Differences(const Layer& a, const Layer& b) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                at.push_back(i);
            }
        }
        return at;
    }

    std::string HintOf(TMainForm& form, int key) {
        TImage* icon = IconOf(form, key);
        return icon != nullptr ? icon->Hint() : std::string("no icon");
    }

    // The hint an icon of `key` shows for `layer`.
    std::string ExpectedHint(TMainForm& form, const Layer& layer, int key) {
        KeyFunction a;
        KeyFunction b;
        std::memcpy(&a, layer.data() + SlotAOffset(key), 4);
        std::memcpy(&b, layer.data() + SlotBOffset(key), 4);
        std::string upper;
        std::string lower;
        form.KeyFunctionDescription(&b, 0, upper);
        form.KeyFunctionDescription(&a, 0, lower);
        return Text(220) + upper + "\r\n" + Text(221) + lower;
    }

    static Layer Pattern(int seed) {
        Layer layer{};
        for (int key = 0; key < 176; ++key) {
            SetSlot(layer, SlotAOffset(key),
                    {KF_KEY, static_cast<std::uint8_t>(4 + (key + seed) % 30), 0, 0});
            SetSlot(layer, SlotBOffset(key), {KF_MACRO_RUN, static_cast<std::uint8_t>(seed), 0, 0});
        }
        return layer;
    }
};

TEST_F(FunctionLayers, OneIconPerPresentKeyOfTheBoard) {
    for (const auto& [extraKeys, keys] : {std::pair{true, 108u}, std::pair{false, 104u}}) {
        kbdsim::SimConfig config;
        config.model.hwConfig = kbdsim::BuildHwConfigImage({.extraKeys = extraKeys});
        TMainForm& form = Connected(config);
        ASSERT_EQ(form.FunctionLayerIcons.size(), keys);
        EXPECT_EQ(form.Panel9->ControlCount(), static_cast<int>(keys));
        const std::vector<KeyCell> cells = KeyTableCells(form.HwConfigImage, form.DpiScale);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const TImage* icon = form.FunctionLayerIcons[i];
            EXPECT_EQ(icon->Tag(), cells[i].KeyNumber);
            EXPECT_EQ(icon->Left(), cells[i].Left);
            EXPECT_EQ(icon->Top(), cells[i].Top);
            EXPECT_EQ(icon->Width(), cells[i].Width);
            EXPECT_EQ(icon->Height(), cells[i].Height);
        }
        // Switching layers rebuilds the picture; old icons never stay behind.
        Select(form, 3);
        Select(form, 5);
        EXPECT_EQ(form.CurrentFunctionLayer, 5);
        EXPECT_EQ(form.Panel9->ControlCount(), static_cast<int>(keys));
    }
}

TEST_F(FunctionLayers, DownloadFillsTheLayerItNames) {
    TMainForm& form = Connected();
    SetSimLayer(2, Pattern(2));
    SetSimLayer(4, Pattern(4));
    Select(form, 2);
    Press(form.Button1);
    EXPECT_FALSE(form.Button1->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return form.Button1->Enabled(); }));
    EXPECT_EQ(form.FunctionLayer[2], Pattern(2));
    EXPECT_EQ(HintOf(form, 16), ExpectedHint(form, Pattern(2), 16));

    // A reply for a layer not shown is kept but not shown.
    Select(form, 4);
    Press(form.Button1);
    Select(form, 0);
    ASSERT_TRUE(PumpUntil([&] { return form.Button1->Enabled(); }));
    EXPECT_EQ(form.FunctionLayer[4], Pattern(4));
    EXPECT_EQ(form.CurrentFunctionLayer, 0);
    EXPECT_EQ(HintOf(form, 16), ExpectedHint(form, form.FunctionLayer[0], 16));
}

TEST_F(FunctionLayers, ALostDeviceEndsADownload) {
    TMainForm& form = Connected();
    sim_->DropNextReply();
    PressAndSend(form, form.Button1);
    ASSERT_FALSE(form.Button1->Enabled());
    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.Button1->Enabled(); }));

    // No device at all: refused.
    modal_.ClearLog();
    recorder_->Clear();
    Press(form.Button1);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)});
    EXPECT_TRUE(form.Button1->Enabled());
    EXPECT_TRUE(recorder_->SentCodes().empty());
}

TEST_F(FunctionLayers, MouseEditsChangeOnlyTheirSlot) {
    TMainForm& form = Connected();
    Select(form, 1);
    Layer layer = Pattern(7);
    form.FunctionLayer[1] = layer;
    Select(form, 1);
    const int key = form.FunctionLayerIcons[10]->Tag();
    TImage* icon = IconOf(form, key);
    const int h = icon->Height();

    // The upper half is slot B, up to H/2 - 1.
    ClickAt(*icon, 5, h / 2 - 1, mbRight);
    SetSlot(layer, SlotBOffset(key), {0, 0, 0, 0});
    EXPECT_EQ(form.FunctionLayer[1], layer);
    EXPECT_EQ(HintOf(form, key), ExpectedHint(form, layer, key));

    // From H/2 on, slot A; the middle button keeps the parameters.
    ClickAt(*IconOf(form, key), 5, h / 2, mbMiddle);
    const std::array<std::uint8_t, 4> before = Slot(layer, SlotAOffset(key));
    SetSlot(layer, SlotAOffset(key), {KF_DISABLE_KEY, before[1], before[2], before[3]});
    EXPECT_EQ(form.FunctionLayer[1], layer);
    std::string label;
    KeyFunction disabled{KF_DISABLE_KEY, before[1], 0, 0};
    form.KeyFunctionLabel(&disabled, 0, label);
    EXPECT_EQ(label, "DisEn");

    // Upload sends the layer shown; the keyboard's copy differs in exactly
    // the edited bytes.
    Layer device = SimLayer(1);
    SetSlot(device, SlotBOffset(key), {KF_KEY, 0x10, 0, 0});
    SetSimLayer(1, device);
    form.FunctionLayer[1] = device;
    Select(form, 1);
    ClickAt(*IconOf(form, key), 5, 1, mbRight);
    Press(form.Button2);
    EXPECT_TRUE(form.Button2->Enabled());
    ASSERT_TRUE(PumpUntil([&] { return SimLayer(1) != device; }));
    const std::size_t b = SlotBOffset(key);
    EXPECT_EQ(Differences(SimLayer(1), device), (std::vector<std::size_t>{b, b + 1}));
    EXPECT_EQ(SimLayer(1), form.FunctionLayer[1]);
    EXPECT_EQ(SentCount(CMD_FN_LAYER_DATA), 26);
}

// The picker's key button of a keyboard usage.
TButton* KeyButton(TFuncSel& picker, int usage) {
    for (int i = 0; i < picker.TabSheet1->ControlCount(); ++i) {
        auto* button = dynamic_cast<TButton*>(picker.TabSheet1->Controls(i));
        if (button != nullptr && button->Name().empty() && button->Tag() == usage) {
            return button;
        }
    }
    return nullptr;
}

// Each choice of the picker on a layer that is not the first lands in its
// slot of that layer and nowhere else, and goes up to that layer.
TEST_F(FunctionLayers, PickerChoicesLandInTheirSlots) {
    TMainForm& form = Connected();
    constexpr int kShown = 5;
    const int key = form.FunctionLayerIcons[20]->Tag();
    const std::size_t a = SlotAOffset(key);
    const std::size_t b = SlotBOffset(key);
    struct Case {
        const char* name;
        bool upper;
        std::function<void(TFuncSel&)> choose;
        std::array<std::uint8_t, 4> slotA;  // after the picker; from a media key
        std::array<std::uint8_t, 4> slotB;  // from {18, 4, 5, 6}
    };
    const auto key4 = [](TFuncSel& p) { KeyButton(p, 0x04)->Click(); };
    const auto button = [](const char* name) {
        return [name](TFuncSel& p) { static_cast<TButton*>(p.FindComponent(name))->Click(); };
    };
    const Case cases[] = {
        // A keyboard or media key for slot A serves slot B too.
        {"key for A", false, key4, {KF_KEY, 0x04, 0, 0}, {KF_KEY, 0x04, 0, 0}},
        {"media key for A",
         false,
         button("Button114"),
         {KF_MEDIA_KEY, 0, 0xE2, 0},
         {KF_MEDIA_KEY, 0, 0xE2, 0}},
        // Anything else is set for its own slot.
        {"other for A", false, button("Button131"), {KF_FN_KEY_MASTER, 1, 0xE9, 0}, {18, 4, 5, 6}},
        {"Disable Key for A", false, button("Button10"), {KF_DISABLE_KEY, 0, 0, 0}, {18, 4, 5, 6}},
        {"key for B", true, key4, {KF_MEDIA_KEY, 0, 0xE9, 0}, {KF_KEY, 0x04, 0, 0}},
        // Closed without a choice: nothing, not even the copy into slot B.
        {"no choice on A",
         false,
         [](TFuncSel& p) { p.Close(); },
         {KF_MEDIA_KEY, 0, 0xE9, 0},
         {18, 4, 5, 6}},
        {"no choice on B", true, [](TFuncSel&) {}, {KF_MEDIA_KEY, 0, 0xE9, 0}, {18, 4, 5, 6}},
    };
    const auto keyboard = SimAreas().fnLayers;
    for (const Case& c : cases) {
        std::array<Layer, kFunctionLayers> layers;
        for (int l = 0; l < kFunctionLayers; ++l) {
            layers[static_cast<std::size_t>(l)] = Pattern(l);
        }
        Layer& layer = layers[kShown];
        SetSlot(layer, a, {KF_MEDIA_KEY, 0, 0xE9, 0});
        SetSlot(layer, b, {18, 4, 5, 6});
        form.FunctionLayer = layers;
        Select(form, kShown);
        modal_.ClearLog();
        modal_.AnswerForm([&](TForm& shown) { c.choose(static_cast<TFuncSel&>(shown)); });
        TImage* icon = IconOf(form, key);
        ClickAt(*icon, 5, c.upper ? 1 : icon->Height() - 2, mbLeft);
        ASSERT_EQ(modal_.Log().size(), 1u) << c.name;
        EXPECT_EQ(modal_.Log()[0].What, ScriptedModal::Shown::Form) << c.name;
        EXPECT_EQ(Slot(form.FunctionLayer[kShown], a), c.slotA) << c.name;
        EXPECT_EQ(Slot(form.FunctionLayer[kShown], b), c.slotB) << c.name;
        SetSlot(layer, a, c.slotA);
        SetSlot(layer, b, c.slotB);
        EXPECT_EQ(form.FunctionLayer, layers) << c.name;
        EXPECT_EQ(HintOf(form, key), ExpectedHint(form, layer, key)) << c.name;

        // What the picker wrote is what the keyboard gets, in that layer only.
        auto expected = keyboard;
        expected[kShown] = layer;
        Press(form.Button2);
        ASSERT_TRUE(PumpUntil([&] { return SimAreas().fnLayers == expected; })) << c.name;
    }
}

// Both slots of a key that is not the first, and of the last key, at the
// bytes where the keyboard keeps them (slot A at 4 x key, slot B at 704 +
// 4 x key, counted here by hand): read from the keyboard into the right half
// of the right icon, edited there, and written back to the keyboard and into
// a file at the same bytes.
TEST_F(FunctionLayers, SlotsLieAtTheirBytesOnTheWireAndInFiles) {
    TMainForm& form = Connected();
    constexpr int kShown = 3;
    // The last key of the picture becomes key 175, the last the layer holds.
    const KeyCell last = KeyTableCells(form.HwConfigImage, form.DpiScale).back();
    form.HwConfigImage[kKeyTableOffset +
                       (last.Column * kKeyTableRows + last.Row) * kKeyTableEntrySize + 8] = 175;
    ASSERT_NE(IconOf(form, 37), nullptr);
    struct KeySlot {
        std::size_t at;
        std::array<std::uint8_t, 4> bytes;
    };
    const KeySlot placed[] = {
        {148, {KF_KEY, 0x04, 0, 0}},        // key 37, slot A
        {852, {KF_MEDIA_KEY, 0, 0xE2, 0}},  // key 37, slot B
        {700, {KF_KEY, 0x05, 0, 0}},        // key 175, slot A
        {1404, {KF_MACRO_RUN, 9, 0, 0}},    // key 175, slot B
    };
    Layer keyboard{};
    for (const KeySlot& slot : placed) {
        SetSlot(keyboard, slot.at, slot.bytes);
    }
    SetSimLayer(kShown, keyboard);
    Select(form, kShown);
    Press(form.Button1);
    ASSERT_TRUE(PumpUntil([&] { return form.Button1->Enabled(); }));
    ASSERT_EQ(form.FunctionLayer[kShown], keyboard);
    RunDeferredCalls();
    const auto hint = [&](const std::array<std::uint8_t, 4>& upper,
                          const std::array<std::uint8_t, 4>& lower) {
        KeyFunction b{upper[0], upper[1], upper[2], upper[3]};
        KeyFunction a{lower[0], lower[1], lower[2], lower[3]};
        std::string up;
        std::string down;
        form.KeyFunctionDescription(&b, 0, up);
        form.KeyFunctionDescription(&a, 0, down);
        return Text(220) + up + "\r\n" + Text(221) + down;
    };
    EXPECT_EQ(HintOf(form, 37), hint(placed[1].bytes, placed[0].bytes));
    EXPECT_EQ(HintOf(form, 175), hint(placed[3].bytes, placed[2].bytes));

    // The middle button on the lower half of key 37, the right one on the
    // upper half of key 175.
    TImage* icon = IconOf(form, 37);
    ClickAt(*icon, 5, icon->Height() - 2, mbMiddle);
    icon = IconOf(form, 175);
    ClickAt(*icon, 5, 1, mbRight);
    Layer expected = keyboard;
    expected[148] = KF_DISABLE_KEY;
    std::fill(expected.begin() + 1404, expected.end(), 0);
    EXPECT_EQ(form.FunctionLayer[kShown], expected);

    auto written = SimAreas().fnLayers;
    written[kShown] = expected;
    Press(form.Button2);
    ASSERT_TRUE(PumpUntil([&] { return SimAreas().fnLayers == written; }));
    modal_.AnswerFile((folder_ / "three.FLCfg").string());
    Press(form.Button5);
    EXPECT_EQ(ReadFile("three.FLCfg"),
              std::string("\x10\x86", 2) + std::string(expected.begin(), expected.end()));
}

// A reply (or a new hardware description) may rebuild the picture while the
// picker is open: the clicked icon is gone when it returns, and the choice
// is shown on the new one.
TEST_F(FunctionLayers, APictureRebuiltWhileThePickerIsOpen) {
    TMainForm& form = Connected();
    const int key = form.FunctionLayerIcons[30]->Tag();
    form.FunctionLayer[0] = Layer{};
    Select(form, 0);
    modal_.AnswerForm([&](TForm& shown) {
        form.BuildFunctionLayerIcons(0);
        KeyButton(static_cast<TFuncSel&>(shown), 0x05)->Click();
    });
    TImage* icon = IconOf(form, key);
    ClickAt(*icon, 5, icon->Height() - 2, mbLeft);
    Layer expected{};
    SetSlot(expected, SlotAOffset(key), {KF_KEY, 0x05, 0, 0});
    SetSlot(expected, SlotBOffset(key), {KF_KEY, 0x05, 0, 0});
    EXPECT_EQ(form.FunctionLayer[0], expected);
    EXPECT_EQ(HintOf(form, key), ExpectedHint(form, expected, key));
    EXPECT_EQ(form.Panel9->ControlCount(), static_cast<int>(form.FunctionLayerIcons.size()));
}

// Clear asks, then empties the layer shown and no other.
TEST_F(FunctionLayers, ClearAsksFirst) {
    TMainForm& form = Connected();
    constexpr int kShown = 4;
    std::array<Layer, kFunctionLayers> layers;
    for (int l = 0; l < kFunctionLayers; ++l) {
        layers[static_cast<std::size_t>(l)] = Pattern(l);
    }
    form.FunctionLayer = layers;
    Select(form, kShown);
    modal_.AnswerBoxWithKey(BoxKey::Escape);  // Escape means No
    Press(form.Button3);
    ASSERT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(modal_.Log()[0].BoxRequest.Text, Text(222));
    EXPECT_EQ(modal_.Log()[0].BoxRequest.Caption, "Warning");
    EXPECT_EQ(modal_.Log()[0].BoxRequest.Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(form.FunctionLayer, layers);

    modal_.AnswerBox(IDYES);
    Press(form.Button3);
    layers[kShown] = Layer{};
    EXPECT_EQ(form.FunctionLayer, layers);
    EXPECT_EQ(HintOf(form, 16), ExpectedHint(form, Layer{}, 16));
    auto expected = SimAreas().fnLayers;
    expected[kShown] = Layer{};
    Press(form.Button2);
    ASSERT_TRUE(PumpUntil([&] { return SimAreas().fnLayers == expected; }));
}

// Each of the eight selectors shows its own layer.
TEST_F(FunctionLayers, EachSelectorShowsItsOwnLayer) {
    TMainForm& form = Connected();
    for (int l = 0; l < kFunctionLayers; ++l) {
        form.FunctionLayer[static_cast<std::size_t>(l)] = Pattern(l);
    }
    for (int l : {7, 0, 3, 6, 1, 4, 2, 5}) {
        Select(form, l);
        EXPECT_EQ(form.CurrentFunctionLayer, l);
        EXPECT_EQ(HintOf(form, 16), ExpectedHint(form, Pattern(l), 16)) << l;
    }
}

TEST_F(FunctionLayers, UploadNeedsTheKeyboard) {
    TMainForm& form = StartWith();
    modal_.ClearLog();
    Press(form.Button2);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{Text(211)});
    ProcessMessages();
    EXPECT_TRUE(recorder_->SentCodes().empty());
    EXPECT_TRUE(form.Button2->Enabled());
}

TEST_F(FunctionLayers, LoadAndSave) {
    TMainForm& form = Connected();
    Select(form, 6);
    const Layer shown = form.FunctionLayer[6] = Pattern(1);
    Select(form, 6);

    modal_.AnswerFile((folder_ / "six.FLCfg").string());
    Press(form.Button5);
    EXPECT_EQ(ReadFile("six.FLCfg"),
              std::string("\x10\x86", 2) + std::string(shown.begin(), shown.end()));

    const Layer other = Pattern(9);
    const std::string file = std::string("\x10\x86", 2) + std::string(other.begin(), other.end());
    struct Case {
        const char* name;
        std::string content;
        int text;  // 0: loaded
    };
    for (const Case& c : {Case{"t.TLCfg", "\x11\x86" + file.substr(2), 226},
                          Case{"short.FLCfg", file.substr(0, 1000), 227},
                          Case{"missing.FLCfg", "", 225}, Case{"right.FLCfg", file, 0}}) {
        if (!c.content.empty()) {
            WriteFile(c.name, c.content);
        }
        modal_.ClearLog();
        modal_.AnswerFile((folder_ / c.name).string());
        Press(form.Button4);
        const Layer expected = c.text == 0 ? other : shown;
        EXPECT_EQ(form.FunctionLayer[6], expected) << c.name;
        EXPECT_EQ(HintOf(form, 16), ExpectedHint(form, expected, 16)) << c.name;
        EXPECT_EQ(modal_.BoxTexts(),
                  c.text == 0 ? std::vector<std::string>{} : std::vector<std::string>{Text(c.text)})
            << c.name;
    }
    // Nothing of it reached the keyboard.
    EXPECT_TRUE(recorder_->SentCodes().empty());
}

// A description the table cannot hold as it claims: a 255 x 255 matrix, all
// 132 cells present (more than 128 keys), one key numbered 200.
TEST_F(FunctionLayers, AnOversizedDescription) {
    kbdsim::SimConfig config;
    kbdsim::HwConfigImage& image = config.model.hwConfig;
    image[564] = 255;
    image[565] = 255;
    for (int c = 0; c < 22; ++c) {
        for (int r = 0; r < 6; ++r) {
            std::uint8_t* e = image.data() + 566 + 84 * c + 14 * r;
            e[1] = 0x80;
            e[2] = static_cast<std::uint8_t>(56 * c);
            e[3] = static_cast<std::uint8_t>((56 * c) >> 8);
            e[4] = static_cast<std::uint8_t>(60 * r);
            e[6] = 54;
            e[7] = 54 << 1;
            e[8] = static_cast<std::uint8_t>(c * 6 + r);
        }
    }
    image[566 + 84 * 21 + 14 * 5 + 8] = 200;
    TMainForm& form = Connected(config);
    ASSERT_EQ(form.FunctionLayerIcons.size(), 131u);
    EXPECT_EQ(IconOf(form, 200), nullptr);
    for (TImage* icon : std::vector<TImage*>(form.FunctionLayerIcons)) {
        ClickAt(*icon, 1, 1, mbRight);
    }
    for (int key = 0; key < 131; ++key) {
        EXPECT_EQ(Slot(form.FunctionLayer[0], SlotBOffset(key)), (std::array<std::uint8_t, 4>{}));
    }
}

TEST_F(FunctionLayers, TheDescriptionRebuildsTheLayerShown) {
    TMainForm& form = Connected();
    form.FunctionLayer[3] = Pattern(3);
    Select(form, 3);
    form.FunctionLayer[3] = Pattern(5);  // changed behind the picture's back
    form.StartDownload(nullptr, CMD_HW_CONFIG1_DATA, CMD_READ_HW_CONFIG1, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_LAYER_STATE) == 1; }));
    EXPECT_EQ(HintOf(form, 16), ExpectedHint(form, Pattern(5), 16));
}

// Counts the controls put on a panel: a rebuilt key picture puts all of its
// keys there again.
class ChildrenAdded : public QObject {
public:
    explicit ChildrenAdded(QWidget* panel) : panel_(panel) { panel_->installEventFilter(this); }
    ~ChildrenAdded() override { panel_->removeEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::ChildAdded ? 1 : 0;
        return false;
    }

private:
    QWidget* panel_;
};

TEST_F(FunctionLayers, ABurstOfRepliesRebuildsEachPictureOnce) {
    TMainForm& form = Connected();
    const int keys = static_cast<int>(form.FunctionLayerIcons.size());
    ChildrenAdded layerKeys(form.Panel9->Widget());
    ChildrenAdded triggerKeys(form.Panel10->Widget());
    // Five reads of the layer shown, answered one after the other before the
    // event loop gets control, as a device that answers fast does.
    for (int seed = 1; seed <= 5; ++seed) {
        Press(form.Button1);
        const Layer layer = Pattern(seed);
        BlockChunker chunks(CMD_FN_LAYER_DATA, 0, layer.data(), kFunctionLayerSize);
        std::uint8_t frame[64];
        while (!chunks.Done()) {
            chunks.Next(frame);
            form.DispatchFrame(frame);
        }
        ASSERT_EQ(form.FunctionLayer[0], layer);
    }
    EXPECT_EQ(layerKeys.count, 0);
    RunDeferredCalls();
    EXPECT_EQ(layerKeys.count, keys);
    EXPECT_EQ(triggerKeys.count, static_cast<int>(form.TriggerKeyImages.size()));
    EXPECT_EQ(HintOf(form, 16), ExpectedHint(form, Pattern(5), 16));
}

}  // namespace
