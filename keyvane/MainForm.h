#pragma once
// Keyvane's main window: a page control of eight tabs over the keyboard's
// configuration areas, the device link and its messages, the window style
// and the language texts. The window object also holds every configuration
// area; each editor keeps its members in a section of its own below and its
// code in MainForm<Concern>.cpp.

#include <cstdint>
#include <string>

#include "KeyFunction.h"
#include "LanguageTable.h"
#include "MyRwHid.h"
#include "UsageNames.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

class TMainForm : public TForm {
  public:
    explicit TMainForm(TComponent* Owner);
    ~TMainForm() override;

    void Dispatch(TMessage& Message) override;

    // ------------------------------------------------ designed controls
    // Made by CreateDesignedControls (MainFormLayout.cpp and the editors'
    // layout files), named as designed so the language texts find them.
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;   // function layers
    TTabSheet* TabSheet2 = nullptr;   // trigger layers
    TTabSheet* TabSheet9 = nullptr;   // macros
    TTabSheet* TabSheet8 = nullptr;   // lock keys
    TTabSheet* TabSheet10 = nullptr;  // switch-LED effects
    TTabSheet* TabSheet11 = nullptr;  // WS2812 and indicator actions
    TTabSheet* TabSheet12 = nullptr;  // custom backlight
    TTabSheet* TabSheet13 = nullptr;  // system
    // System tab: firmware and device group.
    TGroupBox* GroupBox15 = nullptr;
    TButton* Button38 = nullptr;  // switch to the boot loader
    TButton* Button48 = nullptr;  // write a hardware description
    TButton* Button47 = nullptr;  // restore defaults
    TButton* Button44 = nullptr;  // start the keyboard firmware
    TButton* Button45 = nullptr;  // choose a firmware file
    TButton* Button46 = nullptr;  // start flashing
    TLabel* Label26 = nullptr;    // status line
    TProgressBar* ProgressBar1 = nullptr;
    // System tab: window style and language.
    TGroupBox* GroupBox16 = nullptr;
    TLabel* Label27 = nullptr;
    TComboBox* ComboBox11 = nullptr;  // window style
    TLabel* Label28 = nullptr;
    TComboBox* ComboBox12 = nullptr;  // language
    // System tab: buzzer group, shown once a hardware description says the
    // keyboard has a buzzer.
    TGroupBox* GroupBox19 = nullptr;
    TTimer* Timer1 = nullptr;  // connection poll

    // ------------------------------------------------ published handlers
    void FormClose(TObject* Sender, TCloseAction& Action);
    void PageControl1Change(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void ComboBox11Change(TObject* Sender);
    void ComboBox12Change(TObject* Sender);

    // ------------------------------------------------ start-up and main window
    std::uint8_t Closing = 0;  // 1 from FormClose on: link messages are ignored
    std::int32_t LogPixelsX = 0;
    std::int32_t LogPixelsY = 0;
    float DpiScale = 0;
    MyRwHid* RwHid = nullptr;  // the device link, from construction to FormClose

    // ------------------------------------------------ link messages
    void OnReportReceived(TMessage& Message);  // WM_HID_REPORT
    void OnDeviceClosed(TMessage& Message);    // WM_HID_CLOSED
    void OnWriteStatus(TMessage& Message);     // WM_HID_WRITE_STATUS

    // ------------------------------------------------ hardware description
    std::uint8_t HwConfigImage[2416] = {};

    // ------------------------------------------------ window styles and language texts
    void LoadSkin();
    void ListLanguageFiles();
    void LoadLanguageFile(const std::string& Name);
    std::string& LookupText(int Id, std::string& Out);
    std::string LookupText(int Id);
    void ApplyLanguageTexts();
    LanguageTable Language;  // LanguageKeys and LanguageTexts

    // ------------------------------------------------ key functions
    void KeyFunctionLabel(const KeyFunction* Function, int Context, std::string& Out);
    void KeyboardKeyShortName(std::uint8_t Usage, std::string& Out);
    void ConsumerKeyShortName(std::uint16_t Usage, std::string& Out);
    void KeyFunctionDescription(const KeyFunction* Function, int Context, std::string& Out);
    void LoadConsumerKeyNames();
    void LoadKeyboardKeyNames();
    void KeyboardKeyName(std::uint8_t Usage, std::string& Out);
    void ConsumerKeyName(std::uint16_t Usage, std::string& Out);
    UsageNames KeyNames;  // MediaKeyCodeKeys/Names and KeyBoardCodeKeys/Names

    // ------------------------------------------------ set-up steps of the editors
    // Called by the constructor in this order; each editor fills its own.
    void InitLayerTabs();
    void BuildFnKeyList();
    void BuildComboKeyList();
    void BuildRepeatKeyList();
    void BuildTwoInOneKeyList();
    void BuildHoldKeyList();
    void InitFLIcons();
    void InitMacroEdit();
    void InitLockKeyEdit();
    void InitWs2812Controls();
    // Called by FormClose: the five trigger-list grids.
    void DeleteTriggerListGrids();

  private:
    // The form's design: the window, the tabs and the controls on them.
    void CreateDesignedControls();
    void CreateSystemTab();
};

// The main window, set as its construction begins.
extern TMainForm* MainForm;
