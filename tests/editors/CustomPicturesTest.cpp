// The custom-picture tab in the real main window against the simulated
// keyboard: the matrix and key pictures, painting, the fills, the picture
// transfers and the custom effect groups.
#include <algorithm>
#include <fstream>

#include "BacklightPicture.h"
#include "KbdsimWindowFixture.h"
#include "KeyTableWalker.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "TextFormat.h"

namespace {

using Picture = std::array<std::uint8_t, kBacklightPictureSize>;

constexpr TColor kDefault = RGB(0x6A, 0xB5, 0xFF);

// Fixture over the real main window and the simulated keyboard. It adds helpers that read and seed
// the keyboard's pictures, build test pictures, find shown and hidden keys, and write small BMP
// files into the test folder.
class CustomPictures : public KbdsimWindowFixture {
protected:
    // Builds a simulator configuration whose hardware image has the given kind of switch LEDs and
    // otherwise defaults. Tests pass it to Connected to see the grey painting and the hidden tab.
    static kbdsim::SimConfig WithLeds(kbdsim::SwitchLeds leds) {
        kbdsim::SimConfig config;
        config.model.hwConfig = kbdsim::BuildHwConfigImage({.leds = leds});
        return config;
    }

    // Reads picture p as the keyboard holds it, through WithModel, so uploads are checked on the
    // device side and not in the window. The caller must pass an index within the pictures array.
    Picture SimPicture(int p) {
        return sim_->WithModel([p](kbdsim::KeyboardModel& m) {
            return m.Areas().pictures[static_cast<std::size_t>(p)];
        });
    }
    // Seeds the keyboard's own copy of picture p before a download, so the window can only get
    // these bytes over the wire.
    void SetSimPicture(int p, const Picture& picture) {
        sim_->WithModel([&](kbdsim::KeyboardModel& m) {
            m.Areas().pictures[static_cast<std::size_t>(p)] = picture;
        });
    }

    // Every cell a colour of its own.
    static Picture Pattern(int seed) {
        // Byte i is (7 × i + 31 × seed) truncated to 8 bits; for seed 3, byte 0 is 93 and byte 1
        // is 100. Different seeds give different pictures, so a download stored in the wrong slot
        // shows up.
        Picture picture{};
        for (std::size_t i = 0; i < picture.size(); ++i) {
            picture[i] = static_cast<std::uint8_t>(i * 7 + static_cast<std::size_t>(seed) * 31);
        }
        return picture;
    }

    // Rebuilds a TColor from the window's copy of picture p, reading red, green and blue in that
    // order from the cell's offset, so it compares directly with RGB(...).
    static TColor StoredColour(TMainForm& form, int p, int c, int r) {
        const auto& picture = form.BacklightPicture[static_cast<std::size_t>(p)];
        const std::size_t at = PictureCellOffset(c, r);
        return RGB(picture[at], picture[at + 1], picture[at + 2]);
    }
    // Samples pixel (1, 1) as the colour the cell or key image shows.
    static TColor Shown(TImage* image) { return image->Canvas()->Pixel(1, 1); }
    // The preview holds one pixel per matrix cell (22 × 6 in the first test), so pixel (c, r) is
    // cell (c, r).
    static TColor PreviewPixel(TMainForm& form, int c, int r) {
        return form.PicturePreview->Canvas()->Pixel(c, r);
    }

    // The first key that has an image on the key picture, and the first
    // present key that is hidden from it.
    static KeyCell ShownKey(TMainForm& form, int skip = 0) {
        // skip counts down once per shown key, and the post-decrement makes skip 0 the first shown
        // key and skip 5 the sixth. When none matches, ADD_FAILURE records a non-fatal failure and
        // a default KeyCell is returned, so the test carries on.
        for (const KeyCell& key : KeyTableCells(form.HwConfigImage, form.DpiScale)) {
            if (!form.IsHiddenKey(key.KeyNumber) && skip-- == 0) {
                return key;
            }
        }
        ADD_FAILURE() << "no shown key";
        return {};
    }
    // Same walk over the key table, taking the first present key that the window hides from the
    // key picture.
    static KeyCell HiddenKey(TMainForm& form) {
        for (const KeyCell& key : KeyTableCells(form.HwConfigImage, form.DpiScale)) {
            if (form.IsHiddenKey(key.KeyNumber)) {
                return key;
            }
        }
        ADD_FAILURE() << "no hidden key";
        return {};
    }

    // Lists the offsets where the pictures differ, in ascending order. Painting three cells should
    // give 9 entries, three bytes a cell.
    static std::vector<std::size_t> Differences(const Picture& a, const Picture& b) {
        std::vector<std::size_t> at;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                at.push_back(i);
            }
        }
        return at;
    }

    std::string WriteBmp24(const std::string& name, int width, int height,
                           const std::function<TColor(int, int)>& colour) {
        // BMP rows are padded to a multiple of 4 bytes: width 22 gives 66 bytes padded to 68,
        // width 4 gives exactly 12.
        const int stride = (width * 3 + 3) / 4 * 4;
        // 54 header bytes: the 14-byte file header and the 40-byte info header, followed by the
        // pixel rows.
        std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(stride * height));
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
            }
        };
        b[0] = 'B';
        b[1] = 'M';
        // put32 writes little-endian: the file size at 2, the pixel data offset 54 at 10, the info
        // header size 40 at 14, then the width and height. A positive height marks the rows as
        // stored bottom-up.
        put32(2, static_cast<std::uint32_t>(b.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<std::uint32_t>(width));
        put32(22, static_cast<std::uint32_t>(height));
        // One plane and 24 bits per pixel; the compression field at offset 30 stays zero, which
        // means uncompressed RGB. The fill test later sets byte 30 to 1 to make a kind of bitmap
        // that is not read.
        b[26] = 1;
        b[28] = 24;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const TColor c = colour(x, y);
                // Because the rows are stored bottom-up, callback row y lands in file row height -
                // 1 - y. The callback's (0, 0) is therefore the top-left pixel, and each pixel is
                // written as blue, green, red.
                const std::size_t at =
                    static_cast<std::size_t>(54 + (height - 1 - y) * stride + 3 * x);
                b[at] = GetBValue(c);
                b[at + 1] = GetGValue(c);
                b[at + 2] = GetRValue(c);
            }
        }
        // The file goes into the fixture's folder; the full path is returned so a test can hand it
        // to the scripted file dialog.
        WriteFile(name, std::string(b.begin(), b.end()));
        return (folder_ / name).string();
    }
};

// Gives each pixel of the 4 × 3 bitmap its own colour without wrapping; for example (1, 2) gives
// RGB(70, 80, 13).
TColor FileColour(int x, int y) {
    return RGB(static_cast<std::uint8_t>(20 + 50 * x), static_cast<std::uint8_t>(200 - 60 * y),
               static_cast<std::uint8_t>(7 * x + 3 * y));
}

// Where LabelInk is not white it is 255 minus each component: (230, 240, 250) gives (25, 15, 5)
// and (221, 221, 221) gives (34, 34, 34). A mid grey such as 167, or a background with a darker
// component such as 200, gets white.
TEST(PictureColours, GreyAndLabelInk) {
    // Single-colour LEDs show the default key colour at level 167.
    EXPECT_EQ(picture_colour::Grey(kDefault), RGB(167, 167, 167));
    // Pure white greys to 254, not 255.
    EXPECT_EQ(picture_colour::Grey(RGB(255, 255, 255)), RGB(254, 254, 254));
    EXPECT_EQ(picture_colour::LabelInk(RGB(230, 240, 250)), RGB(25, 15, 5));
    EXPECT_EQ(picture_colour::LabelInk(RGB(230, 200, 250)), clWhite);
    EXPECT_EQ(picture_colour::LabelInk(RGB(167, 167, 167)), clWhite);
    EXPECT_EQ(picture_colour::LabelInk(RGB(221, 221, 221)), RGB(34, 34, 34));
}

TEST_F(CustomPictures, TheTabShowsTheBoardsMatrixAndKeys) {
    TMainForm& form = Connected();
    // The simulated board describes a 22 × 6 matrix; everything below depends on that size.
    ASSERT_EQ(form.CustomBacklightSize.Columns, 22);
    ASSERT_EQ(form.CustomBacklightSize.Rows, 6);
    EXPECT_EQ(form.Panel30->ControlCount(), 22 * 6 + 1);
    // Centred on the 529 x 121 panel.
    EXPECT_EQ(form.MatrixCellAt(0, 0)->Left(), 88);
    EXPECT_EQ(form.MatrixCellAt(0, 0)->Top(), 12);
    EXPECT_EQ(form.MatrixCellAt(21, 5)->Left(), 88 + 21 * 16);
    // Tags pack the column times 256 plus the row, so cell (3, 2) carries 770.
    EXPECT_EQ(form.MatrixCellAt(3, 2)->Tag(), 3 * 256 + 2);
    EXPECT_EQ(form.PicturePreview->Width(), 22);
    EXPECT_EQ(form.PicturePreview->Height(), 6);

    // Each present key is checked: hidden keys have no image and their cell carries one hint text.
    // Shown keys have an image at the key table's geometry and in the default colour, and their
    // cell carries another hint.
    int shown = 0;
    for (const KeyCell& key : KeyTableCells(form.HwConfigImage, form.DpiScale)) {
        TImage* image = form.KeyImageAt(key.Column, key.Row);
        const std::string cellHint = form.MatrixCellAt(key.Column, key.Row)->Hint();
        if (form.IsHiddenKey(key.KeyNumber)) {
            EXPECT_EQ(image, nullptr);
            EXPECT_EQ(cellHint, Text(322));
            continue;
        }
        ++shown;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(cellHint, Text(321));
        EXPECT_EQ(image->Tag(), key.Column * 256 + key.Row);
        EXPECT_EQ(image->Left(), key.Left);
        EXPECT_EQ(image->Top(), key.Top);
        EXPECT_EQ(image->Width(), key.Width);
        EXPECT_EQ(image->Height(), key.Height);
        // The hint joins the key-number line and the colour line with CRLF; the colour line prints
        // kDefault's three components.
        EXPECT_EQ(image->Hint(), FormatText(Text(323), {key.KeyNumber}) + "\r\n" +
                                     FormatText(Text(324), {0x6A, 0xB5, 0xFF}));
        EXPECT_EQ(Shown(image), kDefault);
    }
    // Panel29 holds exactly the shown key images and nothing else.
    EXPECT_GT(shown, 100);
    EXPECT_EQ(form.Panel29->ControlCount(), shown);

    // Picture 0 is filled with the default colour and shown; both lists
    // hold the 100 picture numbers.
    for (int c = 0; c < 22; ++c) {
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(StoredColour(form, 0, c, r), kDefault);
            EXPECT_EQ(PreviewPixel(form, c, r), kDefault);
        }
    }
    // Pictures other than 0 start all zero.
    EXPECT_EQ(form.BacklightPicture[1], Picture{});
    // Both picture lists hold "0" to "99"; the picture list in use starts on picture 0.
    for (TComboBox* list : {form.ComboBox9, form.ComboBox10}) {
        ASSERT_EQ(list->Items().Count(), 100);
        EXPECT_EQ(list->Items()[99], "99");
    }
    EXPECT_EQ(form.ComboBox10->ItemIndex(), 0);
}

TEST_F(CustomPictures, ARebuildLeavesNothingOfTheOneBefore) {
    TMainForm& form = Connected();
    // Counts the shown keys inside a given matrix size; the bool adds 0 or 1.
    const auto keysWithin = [&](int columns, int rows) {
        int n = 0;
        for (const KeyCell& key : KeyTableCells(form.HwConfigImage, form.DpiScale)) {
            n += key.Column < columns && key.Row < rows && !form.IsHiddenKey(key.KeyNumber);
        }
        return n;
    };
    struct Case {
        int claimedColumns, claimedRows, columns, rows;
    };
    // 10 × 4 twice checks that a rebuild to the same size leaves no duplicates. 200 × 50 is held
    // to the 22 × 6 of the key table, and zero columns gives an empty 0 × 0 tab. The last case
    // restores the full size.
    for (const Case c : {Case{10, 4, 10, 4}, Case{10, 4, 10, 4}, Case{200, 50, 22, 6},
                         Case{0, 6, 0, 0}, Case{22, 6, 22, 6}}) {
        form.HwConfigImage[kMatrixColumnsOffset] = static_cast<std::uint8_t>(c.claimedColumns);
        form.HwConfigImage[kMatrixRowsOffset] = static_cast<std::uint8_t>(c.claimedRows);
        form.BuildCustomBacklightTab();
        SCOPED_TRACE(std::to_string(c.claimedColumns) + " x " + std::to_string(c.claimedRows));
        EXPECT_EQ(form.CustomBacklightSize.Columns, c.columns);
        EXPECT_EQ(form.CustomBacklightSize.Rows, c.rows);
        // The extra control is present only when there is at least one cell.
        EXPECT_EQ(form.Panel30->ControlCount(),
                  c.columns * c.rows + (c.columns * c.rows > 0 ? 1 : 0));
        EXPECT_EQ(form.Panel29->ControlCount(), c.columns > 0 ? keysWithin(c.columns, c.rows) : 0);
    }
}

TEST_F(CustomPictures, APaintedKeyReachesItsThreeBytesOnly) {
    TMainForm& form = Connected();
    // Picture 7 starts all zero, so every cell shows black.
    Choose(form.ComboBox10, 7);
    EXPECT_EQ(Shown(form.MatrixCellAt(0, 0)), RGB(0, 0, 0));  // picture 7 is all black
    const KeyCell first = ShownKey(form);
    const KeyCell second = ShownKey(form, 5);
    const KeyCell hidden = HiddenKey(form);

    // From the matrix: the dialog opens on the cell's colour.
    modal_.AnswerColor(RGB(1, 2, 3));
    form.MatrixCellAt(first.Column, first.Row)->Click();
    ASSERT_EQ(modal_.Log().size(), 1u);
    EXPECT_EQ(modal_.Log()[0].InitialColor, RGB(0, 0, 0));
    EXPECT_EQ(StoredColour(form, 7, first.Column, first.Row), RGB(1, 2, 3));
    EXPECT_EQ(Shown(form.KeyImageAt(first.Column, first.Row)), RGB(1, 2, 3));
    EXPECT_EQ(PreviewPixel(form, first.Column, first.Row), RGB(1, 2, 3));
    // From the key picture.
    modal_.AnswerColor(RGB(9, 8, 7));
    form.KeyImageAt(second.Column, second.Row)->Click();
    EXPECT_EQ(Shown(form.MatrixCellAt(second.Column, second.Row)), RGB(9, 8, 7));
    // A hidden key's cell takes its colour too.
    modal_.AnswerColor(RGB(4, 5, 6));
    form.MatrixCellAt(hidden.Column, hidden.Row)->Click();
    EXPECT_EQ(StoredColour(form, 7, hidden.Column, hidden.Row), RGB(4, 5, 6));
    // Cancel changes nothing.
    const Picture painted = form.BacklightPicture[7];
    modal_.CancelColor();
    form.KeyImageAt(first.Column, first.Row)->Click();
    EXPECT_EQ(form.BacklightPicture[7], painted);
    // 0x6A is kDefault's red in picture 0, showing the edits went to picture 7 only.
    EXPECT_EQ(form.BacklightPicture[0][0], 0x6A);

    // The window's picture 7 is reset to the keyboard's copy and the three cells are painted
    // again. The upload can then differ from the keyboard in exactly 9 bytes, 3 cells × 3 bytes.
    const Picture before = SimPicture(7);
    Picture expected = before;
    for (const auto& [key, colour] :
         {std::pair{first, RGB(1, 2, 3)}, std::pair{second, RGB(9, 8, 7)},
          std::pair{hidden, RGB(4, 5, 6)}}) {
        const std::size_t at = PictureCellOffset(key.Column, key.Row);
        expected[at] = GetRValue(colour);
        expected[at + 1] = GetGValue(colour);
        expected[at + 2] = GetBValue(colour);
    }
    form.BacklightPicture[7] = before;
    for (const auto& [key, colour] :
         {std::pair{first, RGB(1, 2, 3)}, std::pair{second, RGB(9, 8, 7)},
          std::pair{hidden, RGB(4, 5, 6)}}) {
        modal_.AnswerColor(colour);
        form.MatrixCellAt(key.Column, key.Row)->Click();
    }
    // Uploading leaves the button enabled, unlike a download, which disables it until the reply
    // ends.
    Press(form.Button39);
    EXPECT_TRUE(form.Button39->Enabled());
    // PumpUntil runs the event loop until the keyboard's copy changes or it gives up.
    ASSERT_TRUE(PumpUntil([&] { return SimPicture(7) != before; }));
    EXPECT_EQ(Differences(SimPicture(7), before).size(), 9u);
    EXPECT_EQ(SimPicture(7), expected);

    // Eight reports of code 52 naming picture 7: seven of 56 bytes, one of 4.
    std::vector<int> lengths;
    for (const SentFrame& frame : recorder_->Sent()) {
        if (frame[0] == CMD_PICTURE_DATA) {
            EXPECT_EQ(FrameU16(frame.data(), 2), 7);
            lengths.push_back(frame[1]);
        }
    }
    EXPECT_EQ(lengths, (std::vector<int>{56, 56, 56, 56, 56, 56, 56, 4}));
}

TEST_F(CustomPictures, ARebuildWhileTheColourDialogIsOpen) {
    TMainForm& form = Connected();
    const KeyCell key = ShownKey(form);
    // The clicked images are gone when the dialog closes; the colour goes to
    // the new ones of the same cell.
    for (const bool fromMatrix : {true, false}) {
        // The image is taken before the click. The rebuild scripted by WhileShown runs while the
        // dialog triggered by ClickAt is open, so by the time the answer arrives that image no
        // longer belongs to the panel, and the colour must reach the rebuilt cell.
        TImage* clicked = fromMatrix ? form.MatrixCellAt(key.Column, key.Row)
                                     : form.KeyImageAt(key.Column, key.Row);
        modal_.WhileShown([&] { form.BuildCustomBacklightTab(); });
        modal_.AnswerColor(RGB(3, 30, 60));
        ClickAt(*clicked, 4, 4);
        // The modal log keeps both rounds, hence 1 entry after the first and 2 after the second.
        ASSERT_EQ(modal_.Log().size(), fromMatrix ? 1u : 2u);
        EXPECT_EQ(form.Panel30->ControlCount(), 22 * 6 + 1);
        EXPECT_EQ(StoredColour(form, 0, key.Column, key.Row), RGB(3, 30, 60));
        EXPECT_EQ(Shown(form.KeyImageAt(key.Column, key.Row)), RGB(3, 30, 60));
    }
}

TEST_F(CustomPictures, ADownloadGoesIntoThePictureAskedFor) {
    TMainForm& form = Connected();
    SetSimPicture(3, Pattern(3));
    SetSimPicture(5, Pattern(5));
    const KeyCell key = ShownKey(form);
    const std::size_t at = PictureCellOffset(key.Column, key.Row);
    // The colour Pattern(p) gives the key's cell, which is what the window must show once picture
    // p has arrived.
    const auto simColour = [&](int p) {
        const Picture picture = Pattern(p);
        return RGB(picture[at], picture[at + 1], picture[at + 2]);
    };

    // Another picture chosen before the reply is complete.
    Choose(form.ComboBox10, 3);
    Press(form.Button40);
    // Button40 is disabled while a download runs, and its re-enabling is used as the sign that the
    // reply has ended.
    EXPECT_FALSE(form.Button40->Enabled());
    Choose(form.ComboBox10, 5);
    ASSERT_TRUE(PumpUntil([&] { return form.Button40->Enabled(); }));
    EXPECT_EQ(form.BacklightPicture[3], Pattern(3));
    EXPECT_EQ(form.BacklightPicture[5], Picture{});
    EXPECT_EQ(Shown(form.KeyImageAt(key.Column, key.Row)), RGB(0, 0, 0));
    Choose(form.ComboBox10, 3);
    EXPECT_EQ(Shown(form.KeyImageAt(key.Column, key.Row)), simColour(3));

    // The picture shown is shown as it arrives.
    Choose(form.ComboBox10, 5);
    Press(form.Button40);
    ASSERT_TRUE(PumpUntil([&] { return form.Button40->Enabled(); }));
    EXPECT_EQ(form.BacklightPicture[5], Pattern(5));
    EXPECT_EQ(Shown(form.KeyImageAt(key.Column, key.Row)), simColour(5));
    EXPECT_EQ(Shown(form.MatrixCellAt(key.Column, key.Row)), simColour(5));
    EXPECT_EQ(PreviewPixel(form, key.Column, key.Row), simColour(5));
    // The last frame sent is the read request, naming picture 5 in byte 1.
    const std::vector<SentFrame> sent = recorder_->Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()[0], CMD_READ_PICTURE);
    EXPECT_EQ(sent.back()[1], 5);

    // A lost device ends a download; without the keyboard, nothing is sent.
    sim_->DropNextReply();
    PressAndSend(form, form.Button40);
    sim_->Unplug();
    ASSERT_TRUE(PumpUntil([&] { return form.Button40->Enabled(); }));
    modal_.ClearLog();
    recorder_->Clear();
    for (TButton* button : {form.Button40, form.Button39, form.Button37}) {
        Press(button);
    }
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>(3, Text(211)));
    EXPECT_TRUE(recorder_->SentCodes().empty());
}

TEST_F(CustomPictures, NothingToActOnBeforeTheKeyboardSaysWhat) {
    // Before the keyboard has described itself, the buttons are disabled, the picture list is
    // empty and no picture is selected.
    TMainForm& form = StartWith();
    for (TButton* button :
         {form.Button39, form.Button40, form.Button41, form.Button42, form.Button43}) {
        EXPECT_FALSE(button->Enabled()) << button->Name();
    }
    EXPECT_EQ(form.ComboBox10->Items().Count(), 0);
    EXPECT_EQ(form.SelectedPicture(), -1);
    ConnectKeyboard(form);
    for (TButton* button : {form.Button37, form.Button39, form.Button40, form.Button41,
                            form.Button42, form.Button43}) {
        EXPECT_TRUE(button->Enabled()) << button->Name();
    }
}

TEST_F(CustomPictures, EffectGroupsShownEditedAndWritten) {
    kbdsim::SimConfig config;
    TMainForm& form = StartWith(config);
    // Groups start at lighting offset 78, five bytes each: the mode, the picture as 16 bits low
    // first, and the speed the same way. Group 2 gets mode 3, picture 42, speed 20; group 4 gets
    // mode 9, picture 150, speed 64.
    sim_->WithModel([](kbdsim::KeyboardModel& m) {
        auto& l = m.Areas().lighting;
        const std::uint8_t group2[] = {3, 42, 0, 20, 0};
        const std::uint8_t group4[] = {9, 150, 0, 64, 0};
        std::copy(std::begin(group2), std::end(group2), l.begin() + 78 + 10);
        std::copy(std::begin(group4), std::end(group4), l.begin() + 78 + 20);
    });
    ConnectKeyboard(form);
    recorder_->Clear();

    Choose(form.ComboBox8, 2);
    EXPECT_EQ(form.ComboBox9->ItemIndex(), 42);
    EXPECT_TRUE(form.CustomModeButtons[3]->Checked());
    EXPECT_EQ(form.TrackBar7->Position(), 20);
    // A picture past the list selects none; a mode past the buttons leaves
    // them as they were.
    Choose(form.ComboBox8, 4);
    EXPECT_EQ(form.ComboBox9->ItemIndex(), -1);
    EXPECT_TRUE(form.CustomModeButtons[3]->Checked());
    EXPECT_EQ(form.TrackBar7->Position(), 64);
    EXPECT_EQ(form.LightingBlock[78 + 20], 9);

    // Editing group 2 rewrites its five bytes at 78 + 2 × 5 = 88.
    Choose(form.ComboBox8, 2);
    Choose(form.ComboBox9, 17);
    form.CustomModeButtons[4]->SetChecked(true);
    form.TrackBar7->SetPosition(33);
    const std::array<std::uint8_t, 5> edited = {4, 17, 0, 33, 0};
    EXPECT_TRUE(std::equal(edited.begin(), edited.end(), form.LightingBlock.begin() + 88));

    // Bytes 78 to 117 are the eight groups of five bytes; one write command carries them all.
    Press(form.Button37);
    const auto simGroups = [&] {
        const auto l = SimAreas().lighting;
        return std::vector<std::uint8_t>(l.begin() + 78, l.begin() + 118);
    };
    const std::vector<std::uint8_t> groups(form.LightingBlock.begin() + 78,
                                           form.LightingBlock.begin() + 118);
    ASSERT_TRUE(PumpUntil([&] { return simGroups() == groups; }));
    EXPECT_EQ(SentCount(CMD_WRITE_CUSTOM_EFFECTS), 1);
}

// Where a cell's colour lies in a picture, written out from the layout:
// column by column, 18 bytes a column and 3 a cell.
struct CellAt {
    int Column, Row;
    std::size_t Offset;
};
// Checks the first column off its first row, the second column's first row, a middle cell, and the
// last cell (21, 5). Each offset is 18 × column + 3 × row, for example (2, 3) gives 36 + 9 = 45
// and (21, 5) gives 378 + 15 = 393.
constexpr CellAt kCells[] = {{0, 1, 3}, {1, 0, 18}, {2, 3, 45}, {21, 5, 393}};

// A colour of its own per index; index 2 gives RGB(0x12, 0x22, 0x32).
TColor CellColour(std::size_t i) {
    return RGB(static_cast<std::uint8_t>(0x10 + i), static_cast<std::uint8_t>(0x20 + i),
               static_cast<std::uint8_t>(0x30 + i));
}

// Stores a colour as red, green, blue, the order the window keeps in a picture.
void PutColour(Picture& picture, std::size_t at, TColor colour) {
    picture[at] = GetRValue(colour);
    picture[at + 1] = GetGValue(colour);
    picture[at + 2] = GetBValue(colour);
}

// Painted, written, read and loaded from a file, each cell's colour is at
// its own bytes, and no other picture changes.
TEST_F(CustomPictures, CellsLieColumnByColumnEveryWay) {
    TMainForm& form = Connected();
    const auto windowPictures = form.BacklightPicture;
    const auto simPictures = SimAreas().pictures;

    // Painted from the matrix into picture 7 and written.
    Choose(form.ComboBox10, 7);
    for (std::size_t i = 0; i < std::size(kCells); ++i) {
        modal_.AnswerColor(CellColour(i));
        form.MatrixCellAt(kCells[i].Column, kCells[i].Row)->Click();
    }
    Press(form.Button39);
    // The picture goes out whole, as the window holds it.
    auto expected = simPictures;
    expected[7] = windowPictures[7];
    for (std::size_t i = 0; i < std::size(kCells); ++i) {
        PutColour(expected[7], kCells[i].Offset, CellColour(i));
    }
    ASSERT_TRUE(PumpUntil([&] { return SimAreas().pictures != simPictures; }));
    EXPECT_EQ(SimAreas().pictures, expected);
    for (int p = 0; p < kBacklightPictureCount; ++p) {
        if (p != 7) {
            EXPECT_EQ(form.BacklightPicture[static_cast<std::size_t>(p)],
                      windowPictures[static_cast<std::size_t>(p)])
                << p;
        }
    }

    // Read from picture 9 of the keyboard: each cell shows its own colour.
    Picture nine{};
    for (std::size_t i = 0; i < std::size(kCells); ++i) {
        PutColour(nine, kCells[i].Offset, CellColour(i));
    }
    SetSimPicture(9, nine);
    Choose(form.ComboBox10, 9);
    Press(form.Button40);
    ASSERT_TRUE(PumpUntil([&] { return form.Button40->Enabled(); }));
    for (std::size_t i = 0; i < std::size(kCells); ++i) {
        const CellAt& cell = kCells[i];
        EXPECT_EQ(Shown(form.MatrixCellAt(cell.Column, cell.Row)), CellColour(i)) << i;
        EXPECT_EQ(PreviewPixel(form, cell.Column, cell.Row), CellColour(i)) << i;
    }
    // A cell not in kCells stays black, so no colour spilled onto a neighbour.
    EXPECT_EQ(Shown(form.MatrixCellAt(3, 2)), RGB(0, 0, 0));

    // From a file: its pixel (x, y) from the top left colours cell (x, y).
    Choose(form.ComboBox10, 11);
    modal_.AnswerFile(WriteBmp24("cells.bmp", 22, 6, [](int x, int y) {
        for (std::size_t i = 0; i < std::size(kCells); ++i) {
            if (kCells[i].Column == x && kCells[i].Row == y) {
                return CellColour(i);
            }
        }
        return RGB(0, 0, 0);
    }));
    Press(form.Button41);
    EXPECT_EQ(form.BacklightPicture[11], nine);
}

// The effect-group controls write the chosen group (here 5, at 78 + 5 x 5 =
// 103: mode, then the picture and the speed as 16 bits each) and no other,
// and the upload carries the eight groups as the block holds them.
TEST_F(CustomPictures, EffectGroupControlsReachOnlyTheChosenGroup) {
    TMainForm& form = Connected();
    Choose(form.ComboBox8, 5);
    const LightingBlock before = form.LightingBlock;
    LightingBlock expected = before;
    // Each button writes its mode into byte 103 only. Checking RadioButton26 again last shows a
    // button takes effect after another has been checked, leaving mode 2.
    const std::pair<const char*, int> modes[] = {
        {"RadioButton28", 4}, {"RadioButton27", 3}, {"RadioButton26", 2},
        {"RadioButton25", 1}, {"RadioButton24", 0}, {"RadioButton26", 2},
    };
    for (const auto& [name, mode] : modes) {
        // FindComponent finds the button by name; the cast yields nullptr if it is missing or of
        // another kind.
        auto* button = dynamic_cast<TRadioButton*>(form.FindComponent(name));
        ASSERT_NE(button, nullptr) << name;
        button->SetChecked(true);
        expected[103] = static_cast<std::uint8_t>(mode);
        EXPECT_EQ(form.LightingBlock, expected) << name;
    }
    // Picture 99 is stored as 99, 0, and the speed control holds at 64, so the group becomes 2,
    // 99, 0, 64, 0.
    Choose(form.ComboBox9, 99);
    form.TrackBar7->SetPosition(65);  // held to 64
    const std::uint8_t group[] = {2, 99, 0, 64, 0};
    std::copy(std::begin(group), std::end(group), expected.begin() + 103);
    EXPECT_EQ(form.LightingBlock, expected);
    Press(form.Button37);
    const std::vector<SentFrame> sent = recorder_->Sent();
    // The recorder holds only this frame. Byte 1 gives the 40-byte length, and the group bytes
    // start at byte 8 of the frame.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][0], CMD_WRITE_CUSTOM_EFFECTS);
    EXPECT_EQ(sent[0][1], 40);
    EXPECT_TRUE(std::equal(sent[0].begin() + 8, sent[0].begin() + 48, expected.begin() + 78));
    ASSERT_TRUE(PumpUntil([&] { return SimAreas().lighting == expected; }));
}

// A group's picture number and speed from the keyboard on their controls:
// each at its limit, one past it and at the largest its 16 bits hold.
TEST_F(CustomPictures, EffectGroupFieldsShowWithinTheirRanges) {
    // 0x0163 is 355: its low byte is 99, yet nothing is selected, so both bytes are read. 0x0101
    // is 257 and shows as 64. Speed 0 shows as 1, the low end, and 0xFFFF hits both limits.
    struct Case {
        int Picture, Speed;
        int Item, Position;
    } cases[] = {
        {99, 64, 99, 64}, {100, 65, -1, 64},        {0x0163, 0x0101, -1, 64},
        {0, 1, 0, 1},     {0xFFFF, 0xFFFF, -1, 64}, {1, 0, 1, 1},
    };
    TMainForm& form = Connected();
    // Group 6 lies at 78 + 6 × 5 = 108.
    Choose(form.ComboBox8, 6);  // group 6 at 108
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Picture) + " " + std::to_string(c.Speed));
        LightingBlock block = form.LightingBlock;
        const std::uint8_t group[] = {
            0, static_cast<std::uint8_t>(c.Picture), static_cast<std::uint8_t>(c.Picture >> 8),
            static_cast<std::uint8_t>(c.Speed), static_cast<std::uint8_t>(c.Speed >> 8)};
        std::copy(std::begin(group), std::end(group), block.begin() + 108);
        form.LightingBlock = block;
        // The block is assigned directly, so the controls must be refreshed from it by this call.
        form.ShowCustomEffectGroup();
        EXPECT_EQ(form.ComboBox9->ItemIndex(), c.Item);
        EXPECT_EQ(form.TrackBar7->Position(), c.Position);
    }
}

TEST_F(CustomPictures, SingleColourLedsPaintInGrey) {
    TMainForm& form = Connected(WithLeds(kbdsim::SwitchLeds::SingleColour));
    const KeyCell key = ShownKey(form);
    // The default colour is stored as its grey, 167, not as kDefault.
    EXPECT_EQ(StoredColour(form, 0, key.Column, key.Row), RGB(167, 167, 167));
    EXPECT_EQ(Shown(form.KeyImageAt(key.Column, key.Row)), RGB(167, 167, 167));

    modal_.AnswerColor(RGB(255, 0, 0));
    form.KeyImageAt(key.Column, key.Row)->Click();
    // Red chosen in the dialog is stored greyed as 76.
    EXPECT_EQ(StoredColour(form, 0, key.Column, key.Row), RGB(76, 76, 76));

    // A file's colour greys on the key; the cell stores the grey of that.
    modal_.AnswerFile(WriteBmp24("white.bmp", 22, 6, [](int, int) { return clWhite; }));
    Press(form.Button41);
    // White greys to 254 on the key, and the stored 253 is the grey of 254.
    EXPECT_EQ(Shown(form.KeyImageAt(key.Column, key.Row)), RGB(254, 254, 254));
    EXPECT_EQ(StoredColour(form, 0, key.Column, key.Row), RGB(253, 253, 253));
    // Where there is no key image, the file's colour greys once.
    const KeyCell hidden = HiddenKey(form);
    EXPECT_EQ(StoredColour(form, 0, hidden.Column, hidden.Row), RGB(254, 254, 254));
}

TEST_F(CustomPictures, NoSwitchLedsNoTab) {
    TMainForm& form = Connected(WithLeds(kbdsim::SwitchLeds::None));
    // Without switch LEDs the tab is hidden and built empty, and the upload stays disabled.
    EXPECT_FALSE(form.TabSheet12->TabVisible());
    EXPECT_EQ(form.Panel30->ControlCount(), 0);
    EXPECT_EQ(form.Panel29->ControlCount(), 0);
    EXPECT_EQ(form.ComboBox10->Items().Count(), 0);
    EXPECT_FALSE(form.Button39->Enabled());
}

TEST_F(CustomPictures, FillsOfEveryKey) {
    TMainForm& form = Connected();
    Choose(form.ComboBox10, 2);
    const Picture zero{};

    // A bitmap smaller than the matrix colours the keys it covers; the
    // others keep their colours.
    const std::string small = WriteBmp24("small.bmp", 4, 3, FileColour);
    modal_.AnswerFile(small);
    Press(form.Button41);
    ASSERT_EQ(modal_.Log().size(), 1u);
    // The file dialog has its own title and a single *.bmp filter.
    EXPECT_EQ(modal_.Log()[0].FileRequest.Title, "Select a Picture File...");
    ASSERT_EQ(modal_.Log()[0].FileRequest.Filters.size(), 1u);
    EXPECT_EQ(modal_.Log()[0].FileRequest.Filters[0].Pattern, "*.bmp");
    for (int c = 0; c < 22; ++c) {
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(StoredColour(form, 2, c, r), c < 4 && r < 3 ? FileColour(c, r) : 0)
                << c << "," << r;
        }
    }
    EXPECT_EQ(Shown(form.MatrixCellAt(1, 2)), FileColour(1, 2));
    EXPECT_EQ(PreviewPixel(form, 3, 0), FileColour(3, 0));

    // Files that cannot be used say why, and change nothing: no bitmap, cut
    // short, a kind of bitmap not read (with the kinds that are), too large.
    const Picture loaded = form.BacklightPicture[2];
    const std::string whole = ReadFile("small.bmp");
    WriteFile("cut.bmp", whole.substr(0, whole.size() - 20));
    WriteFile("text.bmp", "not a picture at all");
    std::string rle = whole;
    rle[30] = 1;
    WriteFile("rle.bmp", rle);
    WriteFile("huge.bmp", whole);
    std::filesystem::resize_file(folder_ / "huge.bmp", std::uintmax_t{300} << 20);  // sparse
    for (const auto& [file, text] : {
             std::pair{"cut.bmp", Text(227)},
             std::pair{"text.bmp", Text(226)},
             std::pair{"missing.bmp", Text(225)},
             std::pair{"rle.bmp", Text(720) + "\n" + Text(725)},
             std::pair{"huge.bmp",
                       std::string("The file is too large: a BMP file may have at most 256 MB.")},
         }) {
        modal_.ClearLog();
        modal_.AnswerFile((folder_ / file).string());
        Press(form.Button41);
        EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{text}) << file;
        EXPECT_EQ(modal_.Log().back().BoxRequest.Caption, Text(224));
        EXPECT_EQ(form.BacklightPicture[2], loaded);
    }
    Press(form.Button41);  // cancelled
    EXPECT_EQ(form.BacklightPicture[2], loaded);

    // One colour, from the dialog as it was left.
    modal_.AnswerColor(RGB(10, 20, 30));
    Press(form.Button43);
    for (int c = 0; c < 22; ++c) {
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(StoredColour(form, 2, c, r), RGB(10, 20, 30));
        }
    }
    modal_.ClearLog();
    modal_.CancelColor();
    Press(form.Button43);
    EXPECT_EQ(modal_.Log()[0].InitialColor, RGB(10, 20, 30));
    EXPECT_EQ(StoredColour(form, 2, 0, 0), RGB(10, 20, 30));

    // Random colours: stored, shown and previewed alike; other pictures
    // untouched.
    Press(form.Button42);
    int differing = 0;
    for (int c = 0; c < 22; ++c) {
        for (int r = 0; r < 6; ++r) {
            const TColor colour = StoredColour(form, 2, c, r);
            differing += colour != RGB(10, 20, 30);
            EXPECT_EQ(Shown(form.MatrixCellAt(c, r)), colour);
            EXPECT_EQ(PreviewPixel(form, c, r), colour);
            // Only cells with a shown key have an image to compare.
            if (TImage* key = form.KeyImageAt(c, r)) {
                EXPECT_EQ(Shown(key), colour);
            }
        }
    }
    EXPECT_GT(differing, 120);
    EXPECT_EQ(form.BacklightPicture[1], zero);
}

TEST_F(CustomPictures, ALanguageTextIsNeverAFormat) {
    std::string english = ReadFile("Language/English.ini");
    const std::size_t at = english.find("0323=");
    ASSERT_NE(at, std::string::npos);
    // The entry is replaced up to its newline, which is kept. If the text were used as a
    // printf-style format, %s and %n would read and write through missing arguments. The hint must
    // instead begin with these characters as written, then CRLF.
    english.replace(at, english.find('\n', at) - at, "0323=%s%s%n");
    WriteFile("Language/English.ini", english);
    TMainForm& form = Connected();
    const KeyCell key = ShownKey(form);
    const std::string hint = form.KeyImageAt(key.Column, key.Row)->Hint();
    EXPECT_EQ(hint.substr(0, 8), "%s%s%n\r\n");
}

}  // namespace
