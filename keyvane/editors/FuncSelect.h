#pragma once
// The key-function picker: a fixed dialog of five tabs in which the user
// chooses one key function for an editor. Each button writes its function
// straight into the caller's four bytes and closes the dialog; closed any
// other way, the bytes stay as they were. The PickerMode decides what may be
// chosen: 0 a function-layer key, 1 a trigger-list cell or indicator action,
// 2 a macro step (press and release of keys too), 3 a lock key (keys only).

#include <cstdint>
#include <vector>

#include "vcl/ButtonGroup.h"
#include "vcl/ComCtrls.h"
#include "vcl/Edit.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TMainForm;

class TFuncSel : public TForm {
public:
    // Every caller passes the main window as both owner and main window.
    TFuncSel(TComponent* Owner, TMainForm* Main, std::uint8_t* Target, int Mode);
    ~TFuncSel() override;

    // ------------------------------------------------ designed controls
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;        // keyboard keys
    TTabSheet* TabSheet2 = nullptr;        // consumer keys
    TTabSheet* TabSheet3 = nullptr;        // special functions
    TTabSheet* TabSheet4 = nullptr;        // macro steps
    TTabSheet* TabSheet5 = nullptr;        // lighting
    TRadioButton* RadioButton1 = nullptr;  // keyboard key: normal, press, release
    TRadioButton* RadioButton2 = nullptr;
    TRadioButton* RadioButton3 = nullptr;
    TRadioButton* RadioButton4 = nullptr;  // consumer key: normal, press, release
    TRadioButton* RadioButton5 = nullptr;
    TRadioButton* RadioButton6 = nullptr;
    TButton* Button10 = nullptr;           // "Disable Key"
    TButtonGroup* ButtonGroup1 = nullptr;  // keyboard usages beyond the key buttons
    TButtonGroup* ButtonGroup2 = nullptr;  // consumer usages of MediaKeyCode.ini
    TComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr,
              *ComboBox4 = nullptr, *ComboBox5 = nullptr, *ComboBox6 = nullptr,
              *ComboBox7 = nullptr, *ComboBox8 = nullptr, *ComboBox9 = nullptr,
              *ComboBox10 = nullptr, *ComboBox11 = nullptr, *ComboBox12 = nullptr,
              *ComboBox13 = nullptr, *ComboBox14 = nullptr, *ComboBox15 = nullptr,
              *ComboBox16 = nullptr, *ComboBox17 = nullptr, *ComboBox18 = nullptr,
              *ComboBox19 = nullptr, *ComboBox20 = nullptr, *ComboBox21 = nullptr,
              *ComboBox22 = nullptr;
    TButton* Button151 = nullptr;  // scan entry on
    TButton* Button152 = nullptr;  // scan entry off
    TEdit* Edit1 = nullptr;        // free delay in ms
    TButton* Button168 = nullptr;  // takes the free delay

    // ------------------------------------------------ handlers
    void KEYSelectClick(TObject* Sender);  // the 106 key buttons
    void ButtonGroup1ButtonClicked(TObject* Sender, int Index);
    void Button10Click(TObject* Sender);
    void MediaSelectClick(TObject* Sender);  // the 19 media buttons
    void ButtonGroup2ButtonClicked(TObject* Sender, int Index);
    void ButtonGroup2MouseEnter(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char& Key);
    void Edit1Change(TObject* Sender);
    void Button168Click(TObject* Sender);
    void Button158Click(TObject* Sender);  // all ten delay buttons
    // Every other button of the special-function, macro-step and lighting
    // tabs: writes what the choice table gives for the button.
    void FunctionButtonClick(TObject* Sender);

    // ------------------------------------------------ helpers
    // A keyboard usage as the mode and the radio buttons want it.
    void StoreKey(std::uint8_t Usage);
    // A consumer usage likewise.
    void StoreConsumerKey(std::uint16_t Usage);
    // The keyboard usage of the button at Position of ButtonGroup1; 0 past
    // its end.
    static std::uint8_t ExtraKeyUsage(int Position);
    void FillConsumerList();
    void ApplyFuncSelTexts();

    std::uint8_t* Target = nullptr;
    int Mode = 0;
    TMainForm* MainWindow = nullptr;
    // True once a button wrote Target.
    bool Chosen = false;

private:
    void CreateDesignedControls();
    void CreateKeyboardTab();
    void CreateConsumerTab();
    void CreateSpecialTab();
    void CreateMacroStepTab();
    void CreateLightingTab();
    // Layout helpers: a button of the choice table, on/off pairs and a
    // confirm button in a group's row.
    TButton* ChoiceButton(TWinControl* Box, int Number, int Left, int Top, int Width);
    void OnOffRow(TGroupBox* Box, int Row, int On, int Off);
    void ConfirmRow(TGroupBox* Box, int Row, int Button);
    void SetUpForMode();
    // Writes the four bytes (a choice was made) and closes the dialog.
    void Write(std::uint8_t Type, int B1, int B2, int B3);
    // Closes the dialog after a button; with a choice only when one was written.
    void Finish();
};

// The picker while it exists.
extern TFuncSel* FuncSel;
