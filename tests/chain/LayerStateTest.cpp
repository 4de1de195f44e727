// The layer-state editor: clicks on the layer images, the reply and its
// place in the chain of reads, the upload from either tab.
#include "ChainFixture.h"

namespace {

using LayerStateEditor = ChainFixture;

TEST_F(LayerStateEditor, ClicksSwitchLayersAndMoveTheTopPriority) {
    TMainForm& form = Start();
    // The zeroed state is painted with layer 0 on top, which switches it on.
    EXPECT_EQ(form.LayerState, (LayerState{0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Colour(form.FLIcons[0]), kTop);
    EXPECT_EQ(Colour(form.FLIcons[3]), kOff);

    ClickAt(*form.FLIcons[2], 5, 5, mbRight);
    EXPECT_EQ(form.LayerState[0], 2);
    EXPECT_EQ(Colour(form.FLIcons[0]), kOn);  // the former top layer stays on
    // Left-clicking the top layer neither switches it off nor repaints it.
    const std::uint64_t paints = form.FLIcons[2]->Picture().Bitmap().ChangeCount();
    ClickAt(*form.FLIcons[2], 5, 5, mbLeft);
    EXPECT_EQ(form.LayerState[3], 1);
    EXPECT_EQ(form.FLIcons[2]->Picture().Bitmap().ChangeCount(), paints);

    ClickAt(*form.FLIcons[5], 5, 5, mbRight);
    EXPECT_EQ(form.LayerState[0], 5);
    EXPECT_EQ(form.LayerState[6], 1);
    EXPECT_EQ(Colour(form.FLIcons[2]), kOn);
    EXPECT_EQ(Colour(form.FLIcons[5]), kTop);

    ClickAt(*form.FLIcons[7], 5, 5, mbLeft);
    EXPECT_EQ(form.LayerState[8], 1);
    EXPECT_EQ(Colour(form.FLIcons[7]), kOn);
    ClickAt(*form.FLIcons[7], 5, 5, mbLeft);
    EXPECT_EQ(form.LayerState[8], 0);
    EXPECT_EQ(Colour(form.FLIcons[7]), kOff);
    ClickAt(*form.FLIcons[7], 5, 5, mbMiddle);  // other buttons do nothing
    EXPECT_EQ(form.LayerState, (LayerState{5, 1, 0, 1, 0, 0, 1, 0, 0, 0}));

    Choose(form.ComboBox3, 6);
    EXPECT_EQ(form.LayerState[9], 6);
}

// Each of the eight images reaches its own layer's byte and no other: a left
// click switches byte 1 + n, a right click makes n the top layer (byte 0) and
// switches it on; only image n changes its colour.
TEST_F(LayerStateEditor, EachImageSwitchesItsOwnLayer) {
    TMainForm& form = Start();
    for (int n = 0; n < 8; ++n) {
        form.LayerState = {0, 1, 1, 0, 1, 0, 1, 0, 1, 3};
        form.DrawFLIcons();
        std::vector<TColor> colours;
        for (TImage* image : form.FLIcons) {
            colours.push_back(Colour(image));
        }
        const auto at = static_cast<std::size_t>(1 + n);
        LayerState expected = form.LayerState;
        expected[at] = n == 0 ? 1 : expected[at] ^ 1;  // the top layer stays on
        ClickAt(*form.FLIcons[static_cast<std::size_t>(n)], 5, 5, mbLeft);
        EXPECT_EQ(form.LayerState, expected) << n;
        if (n != 0) {
            colours[static_cast<std::size_t>(n)] = expected[at] != 0 ? kOn : kOff;
        }
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(Colour(form.FLIcons[static_cast<std::size_t>(k)]),
                      colours[static_cast<std::size_t>(k)])
                << n << " " << k;
        }

        ClickAt(*form.FLIcons[static_cast<std::size_t>(n)], 5, 5, mbRight);
        expected[0] = static_cast<std::uint8_t>(n);
        expected[at] = 1;
        EXPECT_EQ(form.LayerState, expected) << n;
        EXPECT_EQ(Colour(form.FLIcons[static_cast<std::size_t>(n)]), kTop) << n;
    }
}

TEST_F(LayerStateEditor, ReplyIsShownAndAsksForTheLightingBlock) {
    struct Case {
        const char* name;
        LayerState reply;
        LayerState held;  // after the repaint
        int combo;        // ComboBox3 afterwards, from 5 before
        int top;          // image in the top colour, -1: none
    };
    const Case cases[] = {
        {"top layer switched on",
         {4, 1, 0, 0, 0, 0, 0, 0, 1, 3},
         {4, 1, 0, 0, 0, 1, 0, 0, 1, 3},
         3,
         4},
        {"trigger layer 8 names none",
         {0, 1, 1, 0, 0, 0, 0, 0, 0, 8},
         {0, 1, 1, 0, 0, 0, 0, 0, 0, 8},
         5,
         0},
        {"the last layers", {7, 0, 0, 0, 0, 0, 0, 0, 0, 7}, {7, 0, 0, 0, 0, 0, 0, 0, 1, 7}, 7, 7},
        // A top layer above 7 names no image: the layers show their own
        // bytes and nothing is written.
        {"top layer 8 names none",
         {8, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         {8, 0, 1, 0, 0, 0, 0, 0, 0, 0},
         0,
         -1},
        {"top layer 200 names none",
         {200, 0, 1, 0, 0, 0, 0, 0, 1, 2},
         {200, 0, 1, 0, 0, 0, 0, 0, 1, 2},
         2,
         -1},
    };
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    for (const Case& c : cases) {
        recorder_->Clear();
        form.ComboBox3->SetItemIndex(5);
        Feed(form, &TMainForm::OnLayerStateData, CMD_LAYER_STATE_DATA, c.reply);
        EXPECT_EQ(form.LayerState, c.held) << c.name;
        EXPECT_EQ(form.ComboBox3->ItemIndex(), c.combo) << c.name;
        for (int n = 0; n < 8; ++n) {
            const TColor expected =
                n == c.top ? kTop : (c.held[static_cast<std::size_t>(1 + n)] != 0 ? kOn : kOff);
            EXPECT_EQ(Colour(form.FLIcons[static_cast<std::size_t>(n)]), expected)
                << c.name << ", layer " << n;
        }
        EXPECT_TRUE(PumpUntil([&] { return SentCount(CMD_READ_LIGHTING) == 1; })) << c.name;
    }
}

TEST_F(LayerStateEditor, EitherApplyButtonUploadsTheStateAndWaitsForTheWriter) {
    TMainForm& form = StartWith();
    ConnectKeyboard(form);
    ClickAt(*form.FLIcons[3], 5, 5, mbRight);
    ClickAt(*form.FLIcons[6], 5, 5, mbLeft);
    Choose(form.ComboBox3, 4);
    for (TButton* button : {form.Button12, form.Button11}) {
        recorder_->Clear();
        bool clickedOn = true;
        bool otherOn = false;
        TButton* other = button == form.Button11 ? form.Button12 : form.Button11;
        WhileSending([&] {
            clickedOn = button->Enabled();
            otherOn = other->Enabled();
        });
        Press(button);
        EXPECT_FALSE(clickedOn) << button->Name();
        EXPECT_TRUE(otherOn) << button->Name();
        EXPECT_TRUE(button->Enabled());
        const std::vector<SentFrame> sent = Sent();
        ASSERT_EQ(sent.size(), 1u);
        const SentFrame expected = Chunks(CMD_LAYER_STATE_DATA, form.LayerState.data(), 10)[0];
        EXPECT_EQ(sent[0], expected);
        EXPECT_EQ(SimAreas().layerState, form.LayerState);
    }
    EXPECT_EQ(form.LayerState, (LayerState{3, 1, 0, 0, 1, 0, 0, 1, 0, 4}));
}

}  // namespace
