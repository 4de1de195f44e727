// The key-function picker's design: sizes at 96 pixels per inch. Captions
// that come from the language texts are left empty here; the key buttons,
// the media buttons and the entries of the two button groups keep theirs.
#include <string>

#include "FuncSelect.h"
#include "KeyFunction.h"
#include "KeyFunctionLabel.h"

namespace {

// ---------------------------------------------------------------- keyboard tab

// A key of the picture, in key units from the left edge of its row; rows 1
// to 5 are the main block from the digits down, row 0 the function keys.
struct KeyPlace {
    // Usage becomes the button's Tag and chooses its caption through KeyCaption.
    std::uint8_t Usage;
    // Left edge in key units, in steps as small as 0.25, so it is a float and becomes whole pixels
    // only after multiplying by kKeyPitch and truncating.
    float X;
    int Row;
    // Width in key units; the button is 2 px narrower than Width * kKeyPitch to leave a gap, so
    // 1.25 gives 50 - 2 = 48 px.
    float Width = 1;
    // Height in rows: 1 gives 34 - 2 = 32 px, and 2 gives 66 px, which reaches the bottom of the
    // next row's keys.
    int Rows = 1;  // 2: the keypad's + and Enter
};

constexpr int kKeyPitch = 40;  // one key unit across
constexpr int kRowPitch = 34;  // one row down
constexpr int kKeyTop = 4;     // the function-key row
// Row r from 1 up starts at kMainTop + (r - 1) * kRowPitch, so row 5 starts at 44 + 136 = 180 and
// its keys end at 212, above ButtonGroup1 at 222.
constexpr int kMainTop = 44;   // row 1, a little below the function keys
constexpr int kKeyLeft = 4;

// clang-format off
const KeyPlace kKeys[] = {
    // function row
    {0x29, 0, 0}, {0x3A, 2, 0}, {0x3B, 3, 0}, {0x3C, 4, 0}, {0x3D, 5, 0},
    {0x3E, 6.5f, 0}, {0x3F, 7.5f, 0}, {0x40, 8.5f, 0}, {0x41, 9.5f, 0},
    {0x42, 11, 0}, {0x43, 12, 0}, {0x44, 13, 0}, {0x45, 14, 0},
    {0x46, 15.5f, 0}, {0x47, 16.5f, 0}, {0x48, 17.5f, 0},
    // digits
    {0x35, 0, 1}, {0x1E, 1, 1}, {0x1F, 2, 1}, {0x20, 3, 1}, {0x21, 4, 1}, {0x22, 5, 1},
    {0x23, 6, 1}, {0x24, 7, 1}, {0x25, 8, 1}, {0x26, 9, 1}, {0x27, 10, 1}, {0x2D, 11, 1},
    {0x2E, 12, 1}, {0x2A, 13, 1, 2},
    {0x49, 15.5f, 1}, {0x4A, 16.5f, 1}, {0x4B, 17.5f, 1},
    {0x53, 19, 1}, {0x54, 20, 1}, {0x55, 21, 1}, {0x56, 22, 1},
    // top letters
    {0x2B, 0, 2, 1.5f}, {0x14, 1.5f, 2}, {0x1A, 2.5f, 2}, {0x08, 3.5f, 2}, {0x15, 4.5f, 2},
    {0x17, 5.5f, 2}, {0x1C, 6.5f, 2}, {0x18, 7.5f, 2}, {0x0C, 8.5f, 2}, {0x12, 9.5f, 2},
    {0x13, 10.5f, 2}, {0x2F, 11.5f, 2}, {0x30, 12.5f, 2}, {0x31, 13.5f, 2, 1.5f},
    {0x4C, 15.5f, 2}, {0x4D, 16.5f, 2}, {0x4E, 17.5f, 2},
    {0x5F, 19, 2}, {0x60, 20, 2}, {0x61, 21, 2}, {0x57, 22, 2, 1, 2},
    // home row; the key left of Enter is the one ISO boards have there
    {0x39, 0, 3, 1.75f}, {0x04, 1.75f, 3}, {0x16, 2.75f, 3}, {0x07, 3.75f, 3}, {0x09, 4.75f, 3},
    {0x0A, 5.75f, 3}, {0x0B, 6.75f, 3}, {0x0D, 7.75f, 3}, {0x0E, 8.75f, 3}, {0x0F, 9.75f, 3},
    {0x33, 10.75f, 3}, {0x34, 11.75f, 3}, {0x32, 12.75f, 3}, {0x28, 13.75f, 3, 1.25f},
    {0x5C, 19, 3}, {0x5D, 20, 3}, {0x5E, 21, 3},
    // bottom letters; the key right of the left Shift is the ISO one
    {0xE1, 0, 4, 1.25f}, {0x64, 1.25f, 4}, {0x1D, 2.25f, 4}, {0x1B, 3.25f, 4}, {0x06, 4.25f, 4},
    {0x19, 5.25f, 4}, {0x05, 6.25f, 4}, {0x11, 7.25f, 4}, {0x10, 8.25f, 4}, {0x36, 9.25f, 4},
    {0x37, 10.25f, 4}, {0x38, 11.25f, 4}, {0xE5, 12.25f, 4, 2.75f},
    {0x52, 16.5f, 4},
    {0x59, 19, 4}, {0x5A, 20, 4}, {0x5B, 21, 4}, {0x58, 22, 4, 1, 2},
    // space row
    {0xE0, 0, 5, 1.25f}, {0xE3, 1.25f, 5, 1.25f}, {0xE2, 2.5f, 5, 1.25f}, {0x2C, 3.75f, 5, 6.25f},
    {0xE6, 10, 5, 1.25f}, {0xE7, 11.25f, 5, 1.25f}, {0x65, 12.5f, 5, 1.25f},
    {0xE4, 13.75f, 5, 1.25f},
    {0x50, 15.5f, 5}, {0x51, 16.5f, 5}, {0x4F, 17.5f, 5},
    {0x62, 19, 5, 2}, {0x63, 21, 5},
};
// clang-format on

std::string KeyCaption(std::uint8_t usage) {
    // Six usages get the fixed caption below; every other usage takes the caption from
    // keyfunc::KeyboardKeyShortName.
    switch (usage) {
        case 0x24:
            return "7 &&";  // one "&" shown
        case 0x29:
            return "ESC";
        case 0x2A:
            return "BackSpace";
        case 0x2C:
            return "SPACE";
        case 0x30:
            return "}  ]";
        case 0x53:
            return "NUM";
        default:
            return keyfunc::KeyboardKeyShortName(usage);
    }
}

// ButtonGroup1's entries: usages 0x66 to 0xA4, then 0xB0 to 0xDD.
// clang-format off
const char* const kExtraKeyCaptions[109] = {
    "Keyboard Power", "Keypad =", "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20",
    "F21", "F22", "F23", "F24", "Execute", "Help", "Menu", "Select", "Stop", "Again", "Undo",
    "Cut", "Copy", "Paste", "Find", "Mute", "Volume Up", "Volume Down", "Locking Caps Lock",
    "Locking Num Lock", "Locking Scroll Lock", "Comma", "Equal Sign", "International1",
    "International2", "International3", "International4", "International5", "International6",
    "International7", "International8", "International9", "LANG1", "LANG2", "LANG3", "LANG4",
    "LANG5", "LANG6", "LANG7", "LANG8", "LANG9", "Alternate Erase", "SysReq/Attention",
    "Cancel", "Clear", "Prior", "Return", "Separator", "Out", "Oper", "Clear/Again",
    "CrSel/Props", "ExSel",
    "PAD_00", "PAD_000", "Thousands Separator", "Decimal Separator", "Currency Unit",
    "Currency Sub-unit", "Keypad (", "Keypad )", "Keypad {", "Keypad }", "Keypad Tab",
    "Keypad Backspace", "Keypad A", "Keypad B", "Keypad C", "Keypad D", "Keypad E", "Keypad F",
    "Keypad XOR", "Keypad ^", "Keypad %", "Keypad <", "Keypad >", "Keypad &", "Keypad &&",
    "Keypad |", "Keypad ||", "Keypad :", "Keypad #", "Keypad Space", "Keypad @", "Keypad !",
    "Memory Store", "Memory Recall", "Memory Clear", "Memory Add", "Memory Subtract",
    "Memory Multiply", "Memory Divide", "Keypad +/-", "Keypad Clear", "Clear Entry", "Binary",
    "Octal", "Decimal", "Hexadecimal",
};
// clang-format on

// ---------------------------------------------------------------- consumer tab

struct MediaButton {
    // The component name of the button; key buttons are created with an empty one.
    const char* Name;
    const char* Caption;
    // Wider than a byte because the second row's usages go past 0xFF, up to 0x22A.
    std::uint16_t Usage;
};

// Playing and volume in the first row, programs and the browser in the second.
const MediaButton kMediaRows[2][10] = {
    {{"Button13", "Play", 0xB0},
     {"Button104", "Pause", 0xB1},
     {"Button125", "Forward", 0xB3},
     {"Button126", "Rewind", 0xB4},
     {"Button112", "Next", 0xB5},
     {"Button124", "Prev", 0xB6},
     {"Button110", "Stop", 0xB7},
     {"Button114", "Mute", 0xE2},
     {"Button11", "VOL +", 0xE9},
     {"Button12", "VOL -", 0xEA}},
    {{"Button115", "Calc", 0x192},
     {"Button116", "Computer", 0x194},
     {"Button123", "Search", 0x221},
     {"Button117", "Home", 0x223},
     {"Button118", "Back", 0x224},
     {"Button119", "Forward", 0x225},
     {"Button122", "Stop", 0x226},
     {"Button120", "Refresh", 0x227},
     {"Button121", "Label", 0x22A},
     {nullptr, nullptr, 0}},
};

}  // namespace

// The five sheets are made first because each Create*Tab parents its controls to one of them; the
// first sheet is made the active page only after all tabs are filled.
void TFuncSel::CreateDesignedControls() {
    SetBorderStyle(bsDialog);
    // The design client area is 1036 by 545 at 96 pixels per inch.
    SetDesignClientSize(1036, 545);
    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetAlign(alClient);
    TTabSheet** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5};
    // The pointer table lets one loop fill the five fields; names run from TabSheet1 to TabSheet5
    // because of the i + 1.
    for (int i = 0; i < 5; ++i) {
        *sheets[i] = new TTabSheet(PageControl1);
        (*sheets[i])->SetName("TabSheet" + std::to_string(i + 1));
    }
    CreateKeyboardTab();
    CreateConsumerTab();
    CreateSpecialTab();
    CreateMacroStepTab();
    CreateLightingTab();
    PageControl1->SetActivePage(TabSheet1);
}

void TFuncSel::CreateKeyboardTab() {
    for (const KeyPlace& key : kKeys) {
        // Row 0 sits at kKeyTop, 4; row 3 sits at 44 + 2 * 34 = 112.
        const int top = key.Row == 0 ? kKeyTop : kMainTop + (key.Row - 1) * kRowPitch;
        // Key buttons get an empty name, so FindComponent cannot reach them; each keeps its usage
        // in Tag for the shared KEYSelectClick. For example, usage 0x28 at X 13.75 with width 1.25
        // on row 3 lands at left 4 + 550 = 554, top 112, and measures 48 by 32.
        auto* button =
            NewControl<TButton>(TabSheet1, "", kKeyLeft + static_cast<int>(key.X * kKeyPitch), top,
                                static_cast<int>(key.Width * kKeyPitch) - 2,
                                key.Rows * kRowPitch - 2, KeyCaption(key.Usage));
        button->SetTag(key.Usage);
        button->OnClick = Bind(this, &TFuncSel::KEYSelectClick);
    }
    // The radio buttons and Button10 sit at 932, right of the widest key row: X 22 plus one unit
    // ends at 4 + 880 + 38 = 922.
    RadioButton1 = NewControl<TRadioButton>(TabSheet1, "RadioButton1", 932, 8, 90, 20);
    RadioButton2 = NewControl<TRadioButton>(TabSheet1, "RadioButton2", 932, 32, 90, 20);
    RadioButton3 = NewControl<TRadioButton>(TabSheet1, "RadioButton3", 932, 56, 90, 20);
    // Only the first of the three radio buttons starts checked.
    RadioButton1->SetChecked(true);
    Button10 = NewControl<TButton>(TabSheet1, "Button10", 932, 178, 90, 30, "Disable Key");
    // Button10 is built hidden and disabled; nothing in this file shows or enables it.
    Button10->SetVisible(false);
    Button10->SetEnabled(false);
    Button10->OnClick = Bind(this, &TFuncSel::Button10Click);

    // Placed at 222, below the space row, which ends at 212.
    ButtonGroup1 = NewControl<TButtonGroup>(TabSheet1, "ButtonGroup1", 4, 222, 1016, 284);
    // The group's button size goes through ScaleDesignValue with the form's PixelsPerInch, while
    // the positions given to NewControl are design values as they stand.
    ButtonGroup1->SetButtonSize(ScaleDesignValue(126, PixelsPerInch()),
                                ScaleDesignValue(20, PixelsPerInch()));
    // Captions are added in table order: 63 for 0x66 to 0xA4, then 46 for 0xB0 to 0xDD, 109 in
    // all, which matches the array bound. An entry's index is its place in that order.
    for (const char* caption : kExtraKeyCaptions) {
        ButtonGroup1->AddItem(caption);
    }
    ButtonGroup1->OnButtonClicked = Bind(this, &TFuncSel::ButtonGroup1ButtonClicked);
}

void TFuncSel::CreateConsumerTab() {
    // Two rows of up to ten buttons. Button i of row r sits at 4 + 89 * i, 8 + 36 * r, so the
    // tenth is at 805 and ends at 890. An entry with no Name is skipped, which leaves nine in the
    // second row.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 10; ++i) {
            const MediaButton& media = kMediaRows[row][i];
            if (media.Name == nullptr) {
                continue;
            }
            auto* button = NewControl<TButton>(TabSheet2, media.Name, 4 + 89 * i, 8 + 36 * row, 85,
                                               30, media.Caption);
            // The usage goes in Tag so that all media buttons can share MediaSelectClick.
            button->SetTag(media.Usage);
            button->OnClick = Bind(this, &TFuncSel::MediaSelectClick);
        }
    }
    RadioButton4 = NewControl<TRadioButton>(TabSheet2, "RadioButton4", 932, 8, 90, 20);
    RadioButton5 = NewControl<TRadioButton>(TabSheet2, "RadioButton5", 932, 32, 90, 20);
    RadioButton6 = NewControl<TRadioButton>(TabSheet2, "RadioButton6", 932, 56, 90, 20);
    RadioButton4->SetChecked(true);
    // ButtonGroup2 gets its size and its click and mouse-enter handlers here, but no entries.
    ButtonGroup2 = NewControl<TButtonGroup>(TabSheet2, "ButtonGroup2", 4, 86, 1016, 420);
    ButtonGroup2->SetButtonSize(ScaleDesignValue(169, PixelsPerInch()),
                                ScaleDesignValue(22, PixelsPerInch()));
    ButtonGroup2->OnButtonClicked = Bind(this, &TFuncSel::ButtonGroup2ButtonClicked);
    ButtonGroup2->OnMouseEnter = Bind(this, &TFuncSel::ButtonGroup2MouseEnter);
}

namespace {

// Rows inside the groups of the special-function and macro-step tabs: a
// label, a list and one or two buttons.
constexpr int kRowTop = 22;
constexpr int kRowStep = 32;
constexpr int kLabelLeft = 10;
constexpr int kListLeft = 142;
constexpr int kListWidth = 58;
// Two 56 px buttons with a 4 px gap run from 206 to 322, inside a group 333 wide; a confirm button
// spans both at 2 * 56 + 4 = 116.
constexpr int kButtonLeft = 206;
constexpr int kButtonWidth = 56;
constexpr int kGroupWidth = 333;

int RowTop(int row) {
    // RowTop(0) is 22, RowTop(1) is 54, RowTop(2) is 86.
    return kRowTop + kRowStep * row;
}

TGroupBox* Group(TWinControl* sheet, const char* name, int left, int top, int rows,
                 int width = kGroupWidth) {
    // The height is 30 + 32 * rows. With 2 rows that is 94, so GroupBox1 at 6 ends at 100 and the
    // next group starts 8 px lower, at 108.
    return NewControl<TGroupBox>(sheet, name, left, top, width, 30 + kRowStep * rows);
}

void RowLabel(TGroupBox* box, const char* name, int row) {
    // Set 4 px below the row top so the 16 px label sits level with the middle of the 22 px list.
    NewControl<TLabel>(box, name, kLabelLeft, RowTop(row) + 4, 130, 16);
}

// A list of the numbers 0 to count - 1 (none yet when count is 0).
TComboBox* RowList(TGroupBox* box, const std::string& name, int row, int count,
                   int left = kListLeft, int width = kListWidth) {
    auto* list = NewControl<TComboBox>(box, name, left, RowTop(row), width, 22);
    for (int n = 0; n < count; ++n) {
        list->Items().Add(std::to_string(n));
    }
    // With count 0 the list is left with no item selected.
    if (count > 0) {
        list->SetItemIndex(0);
    }
    return list;
}

}  // namespace

TButton* TFuncSel::ChoiceButton(TWinControl* box, int number, int left, int top, int width) {
    // Named from the number, so FindComponent can find the button later by that name; every choice
    // button shares FunctionButtonClick.
    auto* button =
        NewControl<TButton>(box, "Button" + std::to_string(number), left, top, width, 24);
    button->OnClick = Bind(this, &TFuncSel::FunctionButtonClick);
    return button;
}

void TFuncSel::OnOffRow(TGroupBox* box, int row, int on, int off) {
    // Placed 1 px above the row so the 24 px button is centred on the 22 px list.
    ChoiceButton(box, on, kButtonLeft, RowTop(row) - 1, kButtonWidth);
    ChoiceButton(box, off, kButtonLeft + kButtonWidth + 4, RowTop(row) - 1, kButtonWidth);
}

void TFuncSel::ConfirmRow(TGroupBox* box, int row, int button) {
    ChoiceButton(box, button, kButtonLeft, RowTop(row) - 1, 2 * kButtonWidth + 4);
}

// Three columns of groups: layers and Fn keys; combinations, repeat-click
// and two-in-one keys; press-and-hold keys, macros and lock keys.
void TFuncSel::CreateSpecialTab() {
    TGroupBox* box = Group(TabSheet3, "GroupBox1", 6, 6, 2);
    RowLabel(box, "Label1", 0);
    ComboBox1 = RowList(box, "ComboBox1", 0, 8);
    OnOffRow(box, 0, 127, 128);
    RowLabel(box, "Label2", 1);
    ComboBox2 = RowList(box, "ComboBox2", 1, 8);
    ConfirmRow(box, 1, 129);

    box = Group(TabSheet3, "GroupBox2", 6, 108, 1);
    RowLabel(box, "Label3", 0);
    ComboBox3 = RowList(box, "ComboBox3", 0, 8);
    ConfirmRow(box, 0, 130);

    box = Group(TabSheet3, "GroupBox3", 6, 178, 2);
    RowLabel(box, "Label4", 0);
    OnOffRow(box, 0, 131, 132);
    RowLabel(box, "Label5", 1);
    ComboBox4 = RowList(box, "ComboBox4", 1, 8);
    OnOffRow(box, 1, 133, 134);

    box = Group(TabSheet3, "GroupBox10", 6, 280, 1);
    RowLabel(box, "Label14", 0);
    // ComboBox9 starts with no items.
    ComboBox9 = RowList(box, "ComboBox9", 0, 0);
    OnOffRow(box, 0, 151, 152);
    // OnOffRow discards the buttons it creates, so Button151 and Button152 are found through the
    // names ChoiceButton gave them.
    Button151 = static_cast<TButton*>(FindComponent("Button151"));
    Button152 = static_cast<TButton*>(FindComponent("Button152"));

    // Each entry describes one two-row group: an all-row with its own on/off pair, then a one-row
    // with a list and a second pair. List is a member pointer so the loop can store each list in
    // its own field.
    const struct {
        const char* Group;
        int Left, Top;
        const char* AllLabel;
        int AllOn, AllOff;
        const char* OneLabel;
        TComboBox* TFuncSel::*List;
        const char* ListName;
        int Count, OneOn, OneOff;
    } switches[] = {
        {"GroupBox4", 345, 6, "Label6", 135, 136, "Label7", &TFuncSel::ComboBox5, "ComboBox5", 48,
         143, 144},
        {"GroupBox5", 345, 108, "Label8", 137, 138, "Label9", &TFuncSel::ComboBox6, "ComboBox6", 64,
         145, 146},
        {"GroupBox6", 345, 210, "Label10", 139, 140, "Label11", &TFuncSel::ComboBox7, "ComboBox7",
         64, 147, 148},
        {"GroupBox7", 684, 6, "Label12", 141, 142, "Label13", &TFuncSel::ComboBox8, "ComboBox8", 64,
         149, 150},
    };
    // Left 345 is 6 + 333 + 6, the second column, and 684 is the third. Tops step by 102, that is
    // 94 + 8.
    for (const auto& s : switches) {
        box = Group(TabSheet3, s.Group, s.Left, s.Top, 2);
        RowLabel(box, s.AllLabel, 0);
        OnOffRow(box, 0, s.AllOn, s.AllOff);
        RowLabel(box, s.OneLabel, 1);
        this->*s.List = RowList(box, s.ListName, 1, s.Count);
        OnOffRow(box, 1, s.OneOn, s.OneOff);
    }

    // Three rows make the group 126 high, running from 108 to 234, just above GroupBox9 at 242.
    box = Group(TabSheet3, "GroupBox8", 684, 108, 3);
    RowLabel(box, "Label15", 0);
    ComboBox10 = RowList(box, "ComboBox10", 0, 100);
    RowLabel(box, "Label16", 1);
    ComboBox12 = RowList(box, "ComboBox12", 1, 0);
    // The third row has no label or list; its two buttons start at the list column and span 142 to
    // 230 and 234 to 322.
    ChoiceButton(box, 153, kListLeft, RowTop(2) - 1, 88);
    ChoiceButton(box, 154, kListLeft + 92, RowTop(2) - 1, 88);

    box = Group(TabSheet3, "GroupBox9", 684, 242, 1);
    RowLabel(box, "Label17", 0);
    ComboBox11 = RowList(box, "ComboBox11", 0, 64);
    ConfirmRow(box, 0, 155);
}

// The jumps of a macro on the left, the delays on the right.
void TFuncSel::CreateMacroStepTab() {
    // A one-row group is 62 high, ending at 68, so GroupBox12 starts at 76.
    TGroupBox* box = Group(TabSheet4, "GroupBox11", 6, 6, 1);
    RowLabel(box, "Label18", 0);
    ComboBox13 = RowList(box, "ComboBox13", 0, 0);
    ConfirmRow(box, 0, 156);

    box = Group(TabSheet4, "GroupBox12", 6, 76, 3);
    RowLabel(box, "Label19", 0);
    ComboBox14 = RowList(box, "ComboBox14", 0, 100);
    RowLabel(box, "Label20", 1);
    ComboBox15 = RowList(box, "ComboBox15", 1, 0);
    // Row 2 holds only the confirm button, with no label or list.
    ConfirmRow(box, 2, 157);

    box = NewControl<TGroupBox>(TabSheet4, "GroupBox13", 345, 6, 470, 160);
    // Each delay becomes a button's Tag, and all ten buttons share Button158Click. Button 158 + i
    // sits in a grid of 5 by 2: i = 7 is column 2, row 1, at 192, 54, with tag 500.
    const int delays[10] = {10, 20, 30, 50, 80, 100, 200, 500, 1000, 2000};
    for (int i = 0; i < 10; ++i) {
        auto* button = NewControl<TButton>(box, "Button" + std::to_string(158 + i),
                                           10 + 91 * (i % 5), 22 + 32 * (i / 5), 86, 26);
        button->SetTag(delays[i]);
        button->OnClick = Bind(this, &TFuncSel::Button158Click);
    }
    NewControl<TLabel>(box, "Label21", 10, 112, 130, 16);
    Edit1 = NewControl<TEdit>(box, "Edit1", 142, 108, 100, 22);
    Edit1->SetText("1000");
    Edit1->SetHint("Limit: 1 to 16777215");
    Edit1->SetShowHint(true);
    Edit1->OnKeyPress = Bind(this, &TFuncSel::Edit1KeyPress);
    Edit1->OnChange = Bind(this, &TFuncSel::Edit1Change);
    NewControl<TLabel>(box, "Label22", 248, 112, 20, 16, "ms");
    Button168 = NewControl<TButton>(box, "Button168", 283, 107, 86, 26);
    Button168->OnClick = Bind(this, &TFuncSel::Button168Click);
}

// The backlight and the WS2812 groups above, the indicators below.
void TFuncSel::CreateLightingTab() {
    TGroupBox* box = NewControl<TGroupBox>(TabSheet5, "GroupBox14", 6, 6, 505, 200);
    // Nine buttons in rows of four: i = 8 starts the third row at 10, 86. Buttons 171 and 174 are
    // placed next to the two lists below instead.
    const int plain[9] = {169, 170, 172, 173, 175, 176, 188, 195, 196};
    for (int i = 0; i < 9; ++i) {
        ChoiceButton(box, plain[i], 10 + 122 * (i % 4), 22 + 32 * (i / 4), 118);
    }
    NewControl<TLabel>(box, "Label24", kLabelLeft, 122, 130, 16);
    // ComboBox16 and ComboBox17 get no items here.
    ComboBox16 = NewControl<TComboBox>(box, "ComboBox16", 142, 118, 80, 22);
    ChoiceButton(box, 171, 228, 117, 80);
    NewControl<TLabel>(box, "Label23", kLabelLeft, 158, 130, 16);
    ComboBox17 = NewControl<TComboBox>(box, "ComboBox17", 142, 154, 80, 22);
    ChoiceButton(box, 174, 228, 153, 80);

    box = NewControl<TGroupBox>(TabSheet5, "GroupBox15", 517, 6, 505, 200);
    const char* labels[4] = {"Label25", "Label26", "Label27", "Label28"};
    // Member pointers let the loop store each list in its own field. Each of the four rows, 40 px
    // apart, gets the items 0 to 3 with 0 selected.
    TComboBox* TFuncSel::*groups[4] = {&TFuncSel::ComboBox18, &TFuncSel::ComboBox19,
                                       &TFuncSel::ComboBox20, &TFuncSel::ComboBox21};
    for (int row = 0; row < 4; ++row) {
        const int top = 22 + 40 * row;
        NewControl<TLabel>(box, labels[row], kLabelLeft, top + 4, 130, 16);
        this->*groups[row] =
            NewControl<TComboBox>(box, "ComboBox" + std::to_string(18 + row), 100, top, 58, 22);
        for (int n = 0; n < 4; ++n) {
            (this->*groups[row])->Items().Add(std::to_string(n));
        }
        (this->*groups[row])->SetItemIndex(0);
    }
    // The tops 21, 61 and 101 line up with the first three rows (22, 62, 102) less 1. Buttons 177
    // and 178 share the first row; 179 and 180 each take the full 184 px.
    ChoiceButton(box, 177, 164, 21, 90);
    ChoiceButton(box, 178, 258, 21, 90);
    ChoiceButton(box, 179, 164, 61, 184);
    ChoiceButton(box, 180, 164, 101, 184);
    // Wide enough for the longest effect name of both languages.
    ComboBox22 = NewControl<TComboBox>(box, "ComboBox22", 164, 142, 242, 22);
    ChoiceButton(box, 181, 412, 141, 80);

    // Each group holds six buttons numbered from First: 182 to 187 in the left group and 189 to
    // 194 in the right. Number 188 is among the plain buttons above.
    const struct {
        const char* Name;
        int Left;
        int First;
    } indicators[2] = {{"GroupBox16", 6, 182}, {"GroupBox17", 517, 189}};
    for (const auto& group : indicators) {
        // Both groups sit at 214, below the 200 px groups that end at 206.
        box = NewControl<TGroupBox>(TabSheet5, group.Name, group.Left, 214, 505, 94);
        for (int i = 0; i < 6; ++i) {
            // Three columns of two: i = 5 is column 2, row 1, at 334, 54, and its 158 px width
            // ends at 492, inside the 505 px group.
            ChoiceButton(box, group.First + i, 10 + 162 * (i / 2), 22 + 32 * (i % 2), 158);
        }
    }
}
