// Language files: listed from the Language folder next to the program,
// chosen on the system tab, kept in Skin.ini, and applied to the captions of
// the window's controls.
#include <algorithm>
#include <filesystem>

#include "MainForm.h"
#include "ProgramFolder.h"
#include "SwitchLeds.h"
#include "vcl/Dialogs.h"
#include "vcl/IniFiles.h"
#include "vcl/Menus.h"

namespace {

// Ends in a slash so that callers can append a file name directly.
std::string LanguageFolder() {
    return ProgramFolder() + "Language/";
}

// The language files, in the order of their names: each file's name with
// its ".ini" (in any letter case) and without. Names that are not valid
// UTF-8 could not be shown or stored faithfully and are left out.
struct LanguageFileName {
    // The name as found on disk, ".ini" included.
    std::string File;
    // File without its last four characters; this is what ComboBox12 lists and Skin.ini stores.
    std::string Name;
    // Ties on Name are broken by File, so "English.INI" sorts before "English.ini" ('I' is below
    // 'i'), and LanguageFilePath then picks "English.INI".
    bool operator<(const LanguageFileName& other) const {
        return Name != other.Name ? Name < other.Name : File < other.File;
    }
};

std::vector<LanguageFileName> LanguageFileNames() {
    std::vector<LanguageFileName> names;
    std::error_code error;
    // The error_code overloads keep a missing or unreadable folder from throwing; such a folder
    // just gives an empty list.
    std::filesystem::directory_iterator it(LanguageFolder(), error);
    if (error) {
        return names;
    }
    // increment(error) rather than ++, so a failed step ends the listing with the names gathered
    // so far instead of throwing.
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        // A type check that fails leaves the entry counted as not a regular file, skipping only
        // that entry.
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) {
            continue;
        }
        const std::string file = it->path().filename().string();
        // The length test keeps substr(size - 4) in range; the UTF-8 test drops any name that
        // ValidUtf8 would alter.
        if (file.size() < 4 || !SameText(file.substr(file.size() - 4), ".ini") ||
            ValidUtf8(file) != file) {
            continue;
        }
        names.push_back({file, file.substr(0, file.size() - 4)});
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The file a listed name stands for: "English" is "English.ini", or
// "English.INI" when that is the file's real name.
std::string LanguageFilePath(const std::string& name) {
    // The folder is scanned again on each call; a name with no listed file falls through to a
    // lower-case ".ini" path, and whether that loads is left to Language.LoadFromFile.
    for (const LanguageFileName& file : LanguageFileNames()) {
        if (file.Name == name) {
            return LanguageFolder() + file.File;
        }
    }
    return LanguageFolder() + name + ".ini";
}

// The name without its last extension ("English.ini" -> "English").
std::string WithoutExtension(const std::string& name) {
    // Only a dot after the last slash or backslash counts, so "v1.2/English" is returned whole, as
    // is a name with no dot.
    const std::size_t dot = name.rfind('.');
    const std::size_t slash = name.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name;
    }
    // For "English.ini" the dot is at 7, giving "English".
    return name.substr(0, dot);
}

// Which text goes to which control. Controls are found by name, so an
// editor's controls get their texts as soon as its tab is built.
struct ControlText {
    // Caption and Hint are set on a TControl, MenuItem on item Item of a TPopupMenu.
    enum Kind { Caption, Hint, MenuItem };
    int Id;  // kSwitchLedGroupText: 70 or 79 by the switch LEDs
    const char* Control;
    Kind What = Caption;
    int Item = 0;  // menu item index
};

// Not a text id: ApplyLanguageTexts replaces it before any lookup.
constexpr int kSwitchLedGroupText = -1;

// clang-format off
const ControlText kControlTexts[] = {
    {0, "TabSheet1"}, {1, "TabSheet2"}, {2, "TabSheet9"}, {3, "TabSheet8"},
    {4, "TabSheet10"}, {5, "TabSheet11"}, {6, "TabSheet12"}, {7, "TabSheet13"},
    {10, "Button1"}, {11, "Button2"}, {12, "Button3"}, {13, "Button4"}, {14, "Button5"},
    {15, "Button11"},
    {20, "TabSheet3"}, {21, "TabSheet4"}, {22, "TabSheet5"}, {23, "TabSheet6"}, {24, "TabSheet7"},
    {25, "Label3"}, {26, "Label1"}, {27, "Label2"},
    {28, "Button6"}, {29, "Button7"}, {30, "Button8"}, {31, "Button9"}, {32, "Button10"},
    {50, "GroupBox1"}, {51, "Label4"}, {52, "Button13"}, {53, "Button14"}, {54, "Button15"},
    {55, "Button16"},
    {56, "MacroEditPopMenu", ControlText::MenuItem, 0},
    {57, "MacroEditPopMenu", ControlText::MenuItem, 1},
    {60, "GroupBox2"}, {61, "Button17"}, {62, "Button18"}, {63, "Button19"}, {64, "Button20"},
    {65, "KeyLockPopMenu", ControlText::MenuItem, 0},
    {66, "KeyLockPopMenu", ControlText::MenuItem, 1},
    {67, "KeyLockPopMenu", ControlText::MenuItem, 3},
    {kSwitchLedGroupText, "GroupBox3"},
    {71, "Button21"}, {72, "GroupBox4"}, {73, "Label8"}, {74, "Label9"}, {75, "Label10"},
    {76, "Button22"}, {76, "Button23"}, {76, "Button24"},
    {77, "Button25"}, {78, "Button26"},
    {80, "GroupBox5"}, {81, "GroupBox6"}, {82, "GroupBox7"},
    {83, "CheckBox1"}, {83, "CheckBox2"}, {83, "CheckBox3"},
    {84, "RadioButton1"}, {84, "RadioButton11"}, {84, "RadioButton17"},
    {85, "RadioButton2"}, {85, "RadioButton12"}, {85, "RadioButton18"},
    {86, "Button27"}, {86, "Button28"}, {86, "Button31"},
    {87, "Button29"}, {87, "Button30"}, {87, "Button32"},
    {89, "CheckBox4"}, {89, "CheckBox5"}, {89, "CheckBox6"},
    {90, "RadioButton3"}, {90, "RadioButton7"}, {90, "RadioButton13"},
    {91, "RadioButton4"}, {91, "RadioButton8"}, {91, "RadioButton14"},
    {92, "RadioButton5"}, {92, "RadioButton9"}, {92, "RadioButton15"},
    {93, "RadioButton6"}, {93, "RadioButton10"}, {93, "RadioButton16"},
    {88, "Label11"}, {88, "Label12"}, {88, "Label13"},
    {100, "GroupBox9"}, {101, "Label14"}, {102, "GroupBox8"}, {103, "CheckBox7"}, {104, "Label15"},
    {105, "Label16"}, {106, "Button33"},
    {107, "RadioButton23"}, {108, "RadioButton19"}, {109, "RadioButton20"}, {110, "RadioButton21"},
    {111, "RadioButton22"},
    {113, "RadioButton29"}, {114, "RadioButton30"}, {115, "RadioButton31"}, {116, "RadioButton32"},
    {117, "RadioButton33"},
    {660, "GroupBox18"}, {661, "RadioButton34"}, {662, "RadioButton35"},
    {663, "WS2812_Brightness", ControlText::Hint},
    {112, "WS_Speed", ControlText::Hint},
    {120, "GroupBox10"}, {121, "GroupBox11"}, {122, "GroupBox12"},
    {123, "CheckBox8"}, {123, "CheckBox9"}, {123, "CheckBox10"},
    {124, "Button34"}, {124, "Button35"}, {124, "Button36"},
    {125, "Label17"}, {126, "Label18"}, {127, "Label19"}, {128, "Label20"}, {129, "Label21"},
    {130, "Label22"},
    {140, "GroupBox13"}, {141, "Label23"}, {142, "Button37"}, {143, "Label24"},
    {144, "RadioButton24"}, {145, "RadioButton25"}, {146, "RadioButton26"}, {147, "RadioButton27"},
    {148, "RadioButton28"},
    {155, "GroupBox14"},
    {149, "Label25"}, {150, "Button40"}, {151, "Button39"}, {152, "Button41"}, {153, "Button42"},
    {154, "Button43"},
    {160, "GroupBox15"}, {161, "Button38"}, {162, "Button48"}, {163, "Button47"}, {164, "Button44"},
    {165, "Button45"}, {166, "Button46"},
    {169, "GroupBox16"},
    {167, "Label27"}, {168, "Label28"},
    {640, "GroupBox17"}, {641, "CheckBox11"}, {642, "CheckBox12"}, {643, "CheckBox13"},
    {644, "CheckBox14"}, {645, "CheckBox15"}, {646, "CheckBox16"}, {647, "Button49"},
    {670, "GroupBox19"}, {671, "Label30"}, {672, "Label31"}, {673, "Label32"}, {674, "Label33"},
    {675, "Label29"}, {676, "Button54"},
};
// clang-format on

}  // namespace

void TMainForm::ListLanguageFiles() {
    const std::vector<LanguageFileName> names = LanguageFileNames();
    TIniFile skin(SkinFile());
    const std::string stored = skin.ReadString("Language", "Name", "");
    for (const LanguageFileName& name : names) {
        ComboBox12->Items().Add(name.Name);
    }
    // Skin.ini keeps the name with ".ini", as ComboBox12Change writes it, so it is stripped before
    // being matched against the listed names.
    ComboBox12->SetItemIndex(ComboBox12->Items().IndexOf(WithoutExtension(stored)));
    // Loads by the combo box's text, not the stored value, so the texts applied belong to the
    // entry shown.
    LoadLanguageFile(ComboBox12->Text());
}

void TMainForm::ComboBox12Change(TObject*) {
    TIniFile skin(SkinFile());
    // Stored with ".ini" appended, the form that ListLanguageFiles strips at the next listing.
    skin.WriteString("Language", "Name", ComboBox12->Text() + ".ini");
    LoadLanguageFile(ComboBox12->Text());
    if (UpdateSkinFile(skin)) {
        ShowMessage(LookupText(345));
    }
}

// A name without a file leaves the texts loaded before, and every caption,
// as they are.
void TMainForm::LoadLanguageFile(const std::string& Name) {
    if (Language.LoadFromFile(LanguageFilePath(Name))) {
        ApplyLanguageTexts();
    }
}

// Fills Out and returns it, so ApplyLanguageTexts can reuse one string across its whole loop.
std::string& TMainForm::LookupText(int Id, std::string& Out) {
    Out = Language.Lookup(static_cast<unsigned>(Id));
    return Out;
}

std::string TMainForm::LookupText(int Id) {
    return Language.Lookup(static_cast<unsigned>(Id));
}

void TMainForm::ApplyLanguageTexts() {
    // Read from HwConfigImage on every call, so GroupBox3's text follows whatever hardware
    // description is held at that moment: 79 when the switch LEDs have a brightness level,
    // otherwise 70.
    const bool singleColour = HasBrightnessLevel(SwitchLedsOf(HwConfigImage));
    std::string text;
    for (const ControlText& entry : kControlTexts) {
        // A name with no component yet is skipped without error.
        TComponent* component = FindComponent(entry.Control);
        if (component == nullptr) {
            continue;
        }
        const int id = entry.Id == kSwitchLedGroupText ? (singleColour ? 79 : 70) : entry.Id;
        LookupText(id, text);
        switch (entry.What) {
            case ControlText::Caption:
                // A component of another type under that name keeps its caption unchanged.
                if (auto* control = dynamic_cast<TControl*>(component)) {
                    control->SetCaption(text);
                }
                break;
            case ControlText::Hint:
                if (auto* control = dynamic_cast<TControl*>(component)) {
                    control->SetHint(text);
                }
                break;
            case ControlText::MenuItem:
                if (auto* menu = dynamic_cast<TPopupMenu*>(component);
                    menu != nullptr && entry.Item < menu->Count()) {
                    menu->Items(entry.Item)->SetCaption(text);
                }
                break;
        }
    }
    // Runs after every table entry is applied.
    ReshowIndicatorLedLabels();
}
