// The key-function picker: construction, what each mode offers, and what
// each button writes.
#include "FuncSelect.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "MainForm.h"
#include "NumberText.h"

// Set by each picker's constructor and cleared by its destructor, so it names the most recently
// built picker until that one is destroyed.
TFuncSel* FuncSel = nullptr;

namespace {

// A byte of the target that a choice leaves alone: no value a list or a
// button gives.
constexpr int kKeep = std::numeric_limits<int>::min();

constexpr TColor kValidColor = 0x008000;
constexpr TColor kInvalidColor = 0x0000FF;
constexpr std::int32_t kLongestDelay = 0xFFFFFF;  // the largest 24-bit time
constexpr int kEmptyDelay = 20;                   // what an empty delay field stands for

// A value that a choice writes: the position chosen in list ComboBox<List>
// plus Add, or Add alone when List is 0.
struct ChoiceValue {
    int List = 0;
    int Add = 0;
};

// Where the values go; the bytes not named keep what the target held.
enum class Fields {
    TypeOnly,  // b1, b2, b3 kept
    B1,        // b1 = first; b2, b3 kept
    B1B2,      // b1 = first, b2 = second; b3 kept
    W12,       // b1, b2 = first (little-endian); b3 kept
    W23,       // b2, b3 = first; b1 kept
    B1W23,     // b1 = first, b2 b3 = second
};

// Button is the number in the control's name; FunctionButtonClick compares it with the Sender's
// name to find the row.
struct Choice {
    int Button;
    std::uint8_t Type;
    Fields Layout;
    ChoiceValue First;
    ChoiceValue Second;
};

constexpr ChoiceValue kOn{0, 1};
constexpr ChoiceValue kOff{0, 0};
// List(17, 1) suits a list whose entries start at 1: ComboBox17 holds 1 to 64, so position 0 plus
// 1 writes the 1 the user sees.
constexpr ChoiceValue List(int n, int add = 0) {
    return ChoiceValue{n, add};
}
constexpr ChoiceValue Constant(int value) {
    return ChoiceValue{0, value};
}

// The buttons of the special-function, macro-step and lighting tabs, but for
// the delays. In each on/off pair the first writes on.
// clang-format off
const Choice kChoices[] = {
    // function layers, trigger layer
    {127, KF_FN_LAYER_SWITCH, Fields::B1B2, List(1), kOn},
    {128, KF_FN_LAYER_SWITCH, Fields::B1B2, List(1), kOff},
    {129, KF_FN_LAYER_TOP, Fields::B1, List(2), {}},
    {130, KF_TRIG_LAYER_SELECT, Fields::B1, List(3), {}},
    // Fn keys, combinations, repeat-click, two-in-one, press-and-hold keys
    {131, KF_FN_KEY_MASTER, Fields::B1, kOn, {}},
    {132, KF_FN_KEY_MASTER, Fields::B1, kOff, {}},
    {133, KF_FN_KEY_SWITCH, Fields::B1B2, List(4), kOn},
    {134, KF_FN_KEY_SWITCH, Fields::B1B2, List(4), kOff},
    {135, KF_COMBO_MASTER, Fields::B1, kOn, {}},
    {136, KF_COMBO_MASTER, Fields::B1, kOff, {}},
    {143, KF_COMBO_SWITCH, Fields::B1B2, List(5), kOn},
    {144, KF_COMBO_SWITCH, Fields::B1B2, List(5), kOff},
    {137, KF_REPEAT_MASTER, Fields::B1, kOn, {}},
    {138, KF_REPEAT_MASTER, Fields::B1, kOff, {}},
    {145, KF_REPEAT_SWITCH, Fields::B1B2, List(6), kOn},
    {146, KF_REPEAT_SWITCH, Fields::B1B2, List(6), kOff},
    {139, KF_TWO_IN_ONE_MASTER, Fields::B1, kOn, {}},
    {140, KF_TWO_IN_ONE_MASTER, Fields::B1, kOff, {}},
    {147, KF_TWO_IN_ONE_SWITCH, Fields::B1B2, List(7), kOn},
    {148, KF_TWO_IN_ONE_SWITCH, Fields::B1B2, List(7), kOff},
    {141, KF_HOLD_MASTER, Fields::B1, kOn, {}},
    {142, KF_HOLD_MASTER, Fields::B1, kOff, {}},
    {149, KF_HOLD_SWITCH, Fields::B1B2, List(8), kOn},
    {150, KF_HOLD_SWITCH, Fields::B1B2, List(8), kOff},
    // key scan, macros, lock keys
    {151, KF_KEY_SCAN_SWITCH, Fields::B1B2, List(9), kOn},
    {152, KF_KEY_SCAN_SWITCH, Fields::B1B2, List(9), kOff},
    {153, KF_MACRO_RUN, Fields::B1W23, List(10), List(12)},
    {154, KF_MACRO_STOP, Fields::TypeOnly, {}, {}},
    {155, KF_LOCK_GROUP, Fields::W12, List(11), {}},
    // macro steps: jumps
    {156, KF_MACRO_JUMP, Fields::W23, List(13), {}},
    {157, KF_MACRO_GROUP_JUMP, Fields::B1W23, List(14), List(15)},
    // backlight
    {169, KF_BKL_PREV_EFFECT, Fields::TypeOnly, {}, {}},
    {170, KF_BKL_NEXT_EFFECT, Fields::TypeOnly, {}, {}},
    {171, KF_BKL_SET_EFFECT, Fields::B1, List(16), {}},
    {172, KF_BKL_FASTER, Fields::TypeOnly, {}, {}},
    {173, KF_BKL_SLOWER, Fields::TypeOnly, {}, {}},
    {174, KF_BKL_SET_SPEED, Fields::B1W23, Constant(0), List(17, 1)},
    {175, KF_BKL_BRIGHTER, Fields::TypeOnly, {}, {}},
    {176, KF_BKL_DIMMER, Fields::TypeOnly, {}, {}},
    {188, KF_BKL_TOGGLE, Fields::TypeOnly, {}, {}},
    {195, KF_BKL_ON, Fields::B1W23, Constant(0), Constant(0)},
    {196, KF_BKL_OFF, Fields::B1W23, Constant(0), Constant(0)},
    // WS2812 groups
    {177, KF_WS_SWITCH, Fields::B1B2, List(18), kOn},
    {178, KF_WS_SWITCH, Fields::B1B2, List(18), kOff},
    {179, KF_WS_PREV_EFFECT, Fields::B1, List(19), {}},
    {180, KF_WS_NEXT_EFFECT, Fields::B1, List(20), {}},
    {181, KF_WS_SET_EFFECT, Fields::B1B2, List(21), List(22)},
    // indicators: compatibility and actions of CAPS, SCROLL, NUM
    {182, KF_CAPS_COMPAT, Fields::B1B2, Constant(0), kOn},
    {183, KF_CAPS_COMPAT, Fields::B1B2, Constant(0), kOff},
    {184, KF_SCROLL_COMPAT, Fields::B1B2, Constant(1), kOn},
    {185, KF_SCROLL_COMPAT, Fields::B1B2, Constant(1), kOff},
    {186, KF_NUM_COMPAT, Fields::B1B2, Constant(2), kOn},
    {187, KF_NUM_COMPAT, Fields::B1B2, Constant(2), kOff},
    {189, KF_CAPS_ACTION, Fields::B1B2, Constant(0), kOn},
    {190, KF_CAPS_ACTION, Fields::B1B2, Constant(0), kOff},
    {191, KF_SCROLL_ACTION, Fields::B1B2, Constant(1), kOn},
    {192, KF_SCROLL_ACTION, Fields::B1B2, Constant(1), kOff},
    {193, KF_NUM_ACTION, Fields::B1B2, Constant(2), kOn},
    {194, KF_NUM_ACTION, Fields::B1B2, Constant(2), kOff},
};
// clang-format on

// clang-format off
TComboBox* TFuncSel::*const kLists[] = {
    nullptr,
    &TFuncSel::ComboBox1,  &TFuncSel::ComboBox2,  &TFuncSel::ComboBox3,  &TFuncSel::ComboBox4,
    &TFuncSel::ComboBox5,  &TFuncSel::ComboBox6,  &TFuncSel::ComboBox7,  &TFuncSel::ComboBox8,
    &TFuncSel::ComboBox9,  &TFuncSel::ComboBox10, &TFuncSel::ComboBox11, &TFuncSel::ComboBox12,
    &TFuncSel::ComboBox13, &TFuncSel::ComboBox14, &TFuncSel::ComboBox15, &TFuncSel::ComboBox16,
    &TFuncSel::ComboBox17, &TFuncSel::ComboBox18, &TFuncSel::ComboBox19, &TFuncSel::ComboBox20,
    &TFuncSel::ComboBox21, &TFuncSel::ComboBox22,
};
// clang-format on

int ValueOf(const TFuncSel& dialog, ChoiceValue value) {
    // List 0 is a plain constant and never reads kLists, whose slot 0 is empty. Otherwise List is
    // the combo's own number, because slot n of kLists holds ComboBox<n>.
    if (value.List == 0) {
        return value.Add;
    }
    return (dialog.*kLists[value.List])->ItemIndex() + value.Add;
}

// Fills a list with the numbers from..to in decimal; the first is chosen.
// An empty range leaves the list without entries.
void FillNumbers(TComboBox* list, int from, int to) {
    TStrings& items = list->Items();
    for (int n = from; n <= to; ++n) {
        items.Add(std::to_string(n));
    }
    list->SetItemIndex(0);
}

// A key of MediaKeyCode.ini as a number: a decimal integer, 0 when the key
// is none.
int KeyNumber(const std::string& key) {
    int value = 0;
    const char* end = key.data() + key.size();
    const auto [stop, error] = std::from_chars(key.data(), end, value);
    // Only a key that is a whole decimal number counts: "233" gives 233, while "12a", an empty key
    // or a number too large for int gives 0.
    return error == std::errc() && stop == end ? value : 0;
}

// The free delay's text as a time: empty counts as 20 ms; nothing when the
// text is no number or out of the 24-bit range.
std::optional<std::int32_t> DelayOf(const std::string& text) {
    const std::optional<std::int32_t> value = FieldNumber(text, kEmptyDelay);
    // Accepts 1 to 16777215 ms, the most that three bytes hold. Zero, anything larger, and text
    // FieldNumber cannot read are all refused.
    if (!value || *value < 1 || *value > kLongestDelay) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

TFuncSel::TFuncSel(TComponent* Owner, TMainForm* Main, std::uint8_t* Target_, int Mode_)
    : TForm(Owner) {
    MainWindow = Main;
    FuncSel = this;
    // The controls must exist before ApplyFuncSelTexts, which finds them by name, and before
    // SetUpForMode and the list fills below.
    CreateDesignedControls();
    ApplyFuncSelTexts();
    CenterOnScreen();
    Target = Target_;
    Mode = Mode_;

    // The byte at kKeyScanCountOffset sets how many entries ComboBox9 lists: a count of 3 gives 0
    // to 2, and a count of 0 gives none.
    const int scanEntries = MainWindow->HwConfigImage[kKeyScanCountOffset];
    FillNumbers(ComboBox9, 0, scanEntries - 1);
    // With no entries there is nothing the two buttons could name.
    Button151->SetEnabled(scanEntries > 0);
    Button152->SetEnabled(scanEntries > 0);
    FillNumbers(ComboBox12, 0, 511);
    FillNumbers(ComboBox13, 0, 511);
    FillNumbers(ComboBox15, 0, 511);
    // The effect is one byte: the list ends at 255 however many effects the
    // keyboard reports.
    const int effects = MainWindow->LightingBlock[lighting::kEffectCount];
    // Lists seven more than the reported count, capped at 255: a count of 10 lists 0 to 17, and a
    // count of 250 lists 0 to 255 rather than 0 to 257.
    FillNumbers(ComboBox16, 0, std::min(effects + 7, 255));
    // Speeds 1 to 64; with the Add of 1 in the choice table, position p writes p + 1.
    FillNumbers(ComboBox17, 1, 64);
    SetUpForMode();
    FillConsumerList();
}

TFuncSel::~TFuncSel() {
    // Clears the global only while it still names this picker, so destroying an older picker
    // leaves a newer one reachable.
    if (FuncSel == this) {
        FuncSel = nullptr;
    }
}

void TFuncSel::SetUpForMode() {
    // A Mode outside 0 to 3 leaves every tab, radio button and Button10 as designed.
    if (Mode < 0 || Mode > 3) {
        return;
    }
    // The macro-step tab shows only in mode 2; mode 3 also loses the special-function and lighting
    // tabs, keeping keyboard and consumer keys only.
    TabSheet4->SetTabVisible(Mode == 2);
    TabSheet3->SetTabVisible(Mode != 3);
    TabSheet5->SetTabVisible(Mode != 3);
    // The press and release radios show only in mode 2, the only mode in which StoreKey and
    // StoreConsumerKey read them.
    for (TRadioButton* extra : {RadioButton2, RadioButton3, RadioButton5, RadioButton6}) {
        extra->SetVisible(Mode == 2);
    }
    RadioButton1->SetVisible(Mode != 3);
    RadioButton4->SetVisible(Mode != 3);
    // In mode 3 the plain radios are hidden and left unchecked; StoreKey and StoreConsumerKey do
    // not read them in that mode.
    if (Mode != 3) {
        RadioButton1->SetChecked(true);
        RadioButton4->SetChecked(true);
    }
    // Disable Key is shown only for function-layer keys, and Button10Click writes only in mode 0.
    Button10->SetVisible(Mode == 0);
    Button10->SetEnabled(Mode == 0);
    // Always opens on the keyboard tab, whichever page the design left active.
    PageControl1->SetActivePage(TabSheet1);
}

void TFuncSel::FillConsumerList() {
    const std::vector<std::string>& keys = MainWindow->KeyNames.MediaKeyCodeKeys();
    const std::vector<std::string>& names = MainWindow->KeyNames.MediaKeyCodeNames();
    // Keys and names pair by position; entries past the end of the shorter list are dropped, and a
    // key that is not a whole number gives 0.
    const std::size_t count = std::min(keys.size(), names.size());
    for (std::size_t i = 0; i < count; ++i) {
        ButtonGroup2->AddItem(names[i], KeyNumber(keys[i]));
    }
}

// ---------------------------------------------------------------- writes

void TFuncSel::Write(std::uint8_t Type, int B1, int B2, int B3) {
    // With no target nothing is written and Chosen stays false, so Finish closes with mrCancel.
    if (Target == nullptr) {
        return;
    }
    Target[0] = Type;
    const int values[3] = {B1, B2, B3};
    // Each byte whose value is not kKeep gets the low eight bits of that value; kept bytes hold
    // what the target had. For example, Write(KF_KEY_PRESS, 4, kKeep, kKeep) sets the type, sets
    // byte 1 to 4, and leaves bytes 2 and 3.
    for (int i = 0; i < 3; ++i) {
        if (values[i] != kKeep) {
            Target[i + 1] = static_cast<std::uint8_t>(values[i] & 0xFF);
        }
    }
    Chosen = true;
}

void TFuncSel::Finish() {
    // Closes the modal dialog either way, with mrOk only if a write happened during this dialog's
    // life.
    SetModalResult(Chosen ? mrOk : mrCancel);
}

void TFuncSel::StoreKey(std::uint8_t Usage) {
    // Outside mode 2 a key always writes the plain key type with bytes 2 and 3 zeroed. In mode 2
    // the checked radio picks plain, press or release, and press and release keep bytes 2 and 3.
    // If no radio is checked, or Mode is out of range, nothing is written.
    if (Mode == 0 || Mode == 1 || Mode == 3 || (Mode == 2 && RadioButton1->Checked())) {
        Write(KF_KEY, Usage, 0, 0);
    } else if (Mode == 2 && RadioButton2->Checked()) {
        Write(KF_KEY_PRESS, Usage, kKeep, kKeep);
    } else if (Mode == 2 && RadioButton3->Checked()) {
        Write(KF_KEY_RELEASE, Usage, kKeep, kKeep);
    }
}

void TFuncSel::StoreConsumerKey(std::uint16_t Usage) {
    // Usage 0x00E9 splits into low 0xE9 and high 0x00. The plain media type puts them in bytes 2
    // and 3 after a zero in byte 1; press and release put them in bytes 1 and 2.
    const int low = Usage & 0xFF;
    const int high = Usage >> 8;
    if (Mode == 0 || Mode == 1 || Mode == 3 || (Mode == 2 && RadioButton4->Checked())) {
        Write(KF_MEDIA_KEY, 0, low, high);
    } else if (Mode == 2 && RadioButton5->Checked()) {
        Write(KF_MEDIA_PRESS, low, high, kKeep);
    } else if (Mode == 2 && RadioButton6->Checked()) {
        Write(KF_MEDIA_RELEASE, low, high, kKeep);
    }
}

std::uint8_t TFuncSel::ExtraKeyUsage(int Position) {
    // Positions 0 to 62 map to usages 0x66 to 0xA4, and positions 63 to 108 map to 0xB0 to 0xDD.
    // Usages 0xA5 to 0xAF have no position, and any other position gives 0.
    if (Position >= 0 && Position <= 62) {
        return static_cast<std::uint8_t>(0x66 + Position);
    }
    if (Position >= 63 && Position <= 108) {
        return static_cast<std::uint8_t>(0xB0 + Position - 63);
    }
    return 0;
}

void TFuncSel::KEYSelectClick(TObject* Sender) {
    // Each key button carries its usage in its tag, and only the low byte is kept. A Sender that
    // is not a component writes nothing but still closes the dialog.
    if (auto* button = dynamic_cast<TComponent*>(Sender)) {
        StoreKey(static_cast<std::uint8_t>(button->Tag()));
    }
    Finish();
}

void TFuncSel::ButtonGroup1ButtonClicked(TObject*, int Index) {
    StoreKey(ExtraKeyUsage(Index));
    Finish();
}

void TFuncSel::Button10Click(TObject*) {
    // Outside mode 0 the button is hidden and disabled; here a click in any other mode only closes
    // the dialog.
    if (Mode == 0) {
        Write(KF_DISABLE_KEY, 0, 0, 0);
    }
    Finish();
}

void TFuncSel::MediaSelectClick(TObject* Sender) {
    if (auto* button = dynamic_cast<TComponent*>(Sender)) {
        StoreConsumerKey(static_cast<std::uint16_t>(button->Tag()));
    }
    Finish();
}

void TFuncSel::ButtonGroup2ButtonClicked(TObject*, int Index) {
    // An index outside the group writes nothing; otherwise the item's ImageIndex is taken as the
    // consumer usage.
    if (Index >= 0 && Index < ButtonGroup2->ItemCount()) {
        StoreConsumerKey(static_cast<std::uint16_t>(ButtonGroup2->Items(Index).ImageIndex));
    }
    Finish();
}

void TFuncSel::ButtonGroup2MouseEnter(TObject*) {
    ButtonGroup2->SetFocus();
}

void TFuncSel::FunctionButtonClick(TObject* Sender) {
    auto* button = dynamic_cast<TComponent*>(Sender);
    if (button == nullptr) {
        return;
    }
    // Rows are found by the control's name. A click on Button174 matches row 174, whose B1W23
    // layout writes 0 to byte 1 and the speed list's position plus 1 as a little-endian word.
    // Speed 64 sits at position 63, so bytes 2 and 3 become 0x40 and 0x00.
    const std::string name = button->Name();
    for (const Choice& choice : kChoices) {
        if (name != "Button" + std::to_string(choice.Button)) {
            continue;
        }
        // Both values are worked out for every row, even where the layout uses neither; a
        // ChoiceValue left as {} gives 0.
        const int first = ValueOf(*this, choice.First);
        const int second = ValueOf(*this, choice.Second);
        switch (choice.Layout) {
            case Fields::TypeOnly:
                Write(choice.Type, kKeep, kKeep, kKeep);
                break;
            case Fields::B1:
                Write(choice.Type, first, kKeep, kKeep);
                break;
            case Fields::B1B2:
                Write(choice.Type, first, second, kKeep);
                break;
            case Fields::W12:
                // A 16-bit value goes into bytes 1 and 2: a value of 300 writes 0x2C, then 0x01.
                Write(choice.Type, first & 0xFF, (first >> 8) & 0xFF, kKeep);
                break;
            case Fields::W23:
                // Keeps byte 1 and puts the word in bytes 2 and 3; jump target 511 from ComboBox13
                // writes 0xFF, then 0x01.
                Write(choice.Type, kKeep, first & 0xFF, (first >> 8) & 0xFF);
                break;
            case Fields::B1W23:
                Write(choice.Type, first, second & 0xFF, (second >> 8) & 0xFF);
                break;
        }
        // Stops at the first matching row. A name that matches no row writes nothing, and Finish
        // then closes with whatever Chosen already holds.
        break;
    }
    Finish();
}

// ---------------------------------------------------------------- delays

void TFuncSel::Button158Click(TObject* Sender) {
    if (auto* button = dynamic_cast<TComponent*>(Sender)) {
        // The tag is the delay in milliseconds, split little-endian over the three bytes: 1000
        // gives 0xE8, 0x03, 0x00.
        const int ms = button->Tag();
        Write(KF_DELAY, ms & 0xFF, (ms >> 8) & 0xFF, (ms >> 16) & 0xFF);
    }
    Finish();
}

void TFuncSel::Edit1KeyPress(TObject*, char& Key) {
    // Backspace always passes, so the text can be shortened even at the length limit.
    if (Key == '\b') {
        return;
    }
    // Any other key that is not a digit is dropped, and so is a digit once the text outside the
    // selection has eight characters, so typing over a selection still works. Eight digits can
    // reach 99999999, which is above 16777215, so Edit1Change then marks the text invalid.
    if (Key < '0' || Key > '9' || Edit1->UnselectedText().size() >= 8) {
        Key = 0;
    }
}

void TFuncSel::Edit1Change(TObject*) {
    // Runs on every change, so the colour and Button168 follow the text as it is typed: "0" or
    // "16777216" switches to the invalid colour and disables the button.
    const bool valid = DelayOf(Edit1->Text()).has_value();
    Edit1->Font().SetColor(valid ? kValidColor : kInvalidColor);
    Button168->SetEnabled(valid);
}

void TFuncSel::Button168Click(TObject*) {
    const std::optional<std::int32_t> ms = DelayOf(Edit1->Text());
    if (!ms) {
        return;  // the button is off while the text is no time
    }
    // The largest time, 16777215, writes 0xFF to all three bytes.
    Write(KF_DELAY, *ms & 0xFF, (*ms >> 8) & 0xFF, (*ms >> 16) & 0xFF);
    Finish();
}

// ---------------------------------------------------------------- captions

namespace {

// Id is the text number passed to LookupText; Control is the name FindComponent looks for.
struct CaptionText {
    int Id;
    const char* Control;
};

// clang-format off
const CaptionText kCaptionTexts[] = {
    {500, "TabSheet1"}, {501, "TabSheet2"}, {502, "TabSheet3"}, {503, "TabSheet4"},
    {504, "TabSheet5"},
    {510, "RadioButton1"}, {511, "RadioButton2"}, {512, "RadioButton3"},
    {520, "RadioButton4"}, {521, "RadioButton5"}, {522, "RadioButton6"},
    // on and off buttons
    {530, "Button127"}, {530, "Button131"}, {530, "Button133"}, {530, "Button135"},
    {530, "Button143"}, {530, "Button137"}, {530, "Button145"}, {530, "Button139"},
    {530, "Button147"}, {530, "Button141"}, {530, "Button149"}, {530, "Button151"},
    {530, "Button177"},
    {531, "Button128"}, {531, "Button132"}, {531, "Button134"}, {531, "Button136"},
    {531, "Button144"}, {531, "Button138"}, {531, "Button146"}, {531, "Button140"},
    {531, "Button148"}, {531, "Button142"}, {531, "Button150"}, {531, "Button152"},
    {531, "Button178"},
    // confirm buttons
    {532, "Button129"}, {532, "Button130"}, {532, "Button153"}, {532, "Button155"},
    {532, "Button156"}, {532, "Button157"}, {532, "Button168"}, {532, "Button171"},
    {532, "Button174"}, {532, "Button181"},
    {533, "Button154"},
    {540, "GroupBox1"}, {541, "Label1"}, {542, "Label2"},
    {543, "GroupBox2"}, {544, "Label3"},
    {545, "GroupBox3"}, {546, "Label4"}, {547, "Label5"},
    {548, "GroupBox4"}, {549, "Label6"}, {550, "Label7"},
    {551, "GroupBox5"}, {552, "Label8"}, {553, "Label9"},
    {554, "GroupBox10"}, {555, "Label14"},
    {556, "GroupBox6"}, {557, "Label10"}, {558, "Label11"},
    {559, "GroupBox7"}, {560, "Label12"}, {561, "Label13"},
    {562, "GroupBox8"}, {563, "Label15"}, {564, "Label16"},
    {565, "GroupBox9"}, {566, "Label17"},
    {570, "GroupBox11"}, {571, "Label18"},
    {572, "GroupBox12"}, {573, "Label19"}, {574, "Label20"},
    {575, "GroupBox13"},
    {576, "Button158"}, {577, "Button159"}, {578, "Button160"}, {579, "Button161"},
    {580, "Button162"}, {581, "Button163"}, {582, "Button164"}, {583, "Button165"},
    {584, "Button166"}, {585, "Button167"},
    {586, "Label21"},
    {590, "GroupBox14"},
    {591, "Button169"}, {592, "Button170"}, {593, "Button172"}, {594, "Button173"},
    {595, "Button175"}, {596, "Button176"}, {597, "Button188"},
    {598, "Label24"}, {599, "Label23"},
    {627, "Button195"}, {628, "Button196"},
    {600, "GroupBox15"}, {601, "Label25"}, {602, "Label26"}, {602, "Label27"}, {605, "Label28"},
    {603, "Button179"}, {604, "Button180"},
    {610, "GroupBox16"}, {611, "Button182"}, {612, "Button183"}, {613, "Button184"},
    {614, "Button185"}, {615, "Button186"}, {616, "Button187"},
    {620, "GroupBox17"}, {621, "Button189"}, {622, "Button190"}, {623, "Button191"},
    {624, "Button192"}, {625, "Button193"}, {626, "Button194"},
};
// clang-format on

// The names of the WS2812 effects 0 to 9 (text 112 names the speed).
const int kWsEffectTexts[10] = {107, 108, 109, 110, 111, 113, 114, 115, 116, 117};

}  // namespace

void TFuncSel::ApplyFuncSelTexts() {
    SetCaption(MainWindow->LookupText(630));
    // Several controls may share an Id, as the on and off buttons do; a name that is not found, or
    // is not a TControl, is skipped.
    for (const CaptionText& entry : kCaptionTexts) {
        if (auto* control = dynamic_cast<TControl*>(FindComponent(entry.Control))) {
            control->SetCaption(MainWindow->LookupText(entry.Id));
        }
    }
    for (int id : kWsEffectTexts) {
        // ComboBox22 gets one entry per kWsEffectTexts id, in table order, appended to any entries
        // it already holds; the first entry is then chosen.
        ComboBox22->Items().Add(MainWindow->LookupText(id));
    }
    ComboBox22->SetItemIndex(0);
}

// ---------------------------------------------------------------- the main window's side

bool TMainForm::PickKeyFunction(std::uint8_t* Target, int Mode) {
    // A null target returns false without opening the dialog.
    if (Target == nullptr) {
        return false;
    }
    // The unique_ptr deletes the picker when this function returns, after Chosen has been read,
    // and the destructor then clears FuncSel.
    std::unique_ptr<TFuncSel> picker = std::make_unique<TFuncSel>(this, this, Target, Mode);
    picker->ShowModal();
    // The result is Chosen, which is true only when a button wrote the target, not the modal
    // result.
    return picker->Chosen;
}
