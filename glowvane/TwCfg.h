#pragma once
// Glowvane's settings dialog, "实时配置": the keyboard's 22 bands and the 160
// bars in two lists with an editor over the clicked cell, and the colours,
// timings, gain base and volume following on a third page.
//
// Every accepted value goes into the live ConfigBlock at once, so the
// display, the band computation and the band frames use it while the dialog
// is still open; a few are also pushed into the main window (the fall
// timer's interval, HoldTicks, the buttons' font colour, the capture's
// volume following). There is no Cancel: the main window saves the whole
// record once the dialog has closed, however it was closed.
//
// Its code is split by page:
//   TwCfg.cpp        construction, design, the colour and timing page
//   TwCfgBands.cpp   the two band pages and their in-place editors

#include <cstdint>
#include <string>

#include "ConfigBlock.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Edit.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

class TForm1;
struct SpectrumState;

class TwCfg : public TForm {
public:
    TwCfg(TComponent* Owner, TForm1* mainForm, ConfigBlock* config, SpectrumState* state);
    ~TwCfg() override;

    // ------------------------------------------------ designed controls
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;     // keyboard bands
    TTabSheet* TabSheet2 = nullptr;     // display bands
    TTabSheet* TabSheet3 = nullptr;     // colours and other settings
    TListView* lvdeviceedit = nullptr;  // keyboard bands
    TComboBox* CbFreq = nullptr;
    TComboBox* CbLb = nullptr;
    TComboBox* CbRb = nullptr;
    TEdit* DeviceGain = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;   // of the display bands' list
    TListView* lvUiFreqEdit = nullptr;  // display bands
    TComboBox* cbUiFreq = nullptr;
    TEdit* UiGainEdit = nullptr;
    TComboBox* cbUiLb = nullptr;
    TComboBox* cbUiRb = nullptr;
    TMenuItem* N1 = nullptr;   // "频率默认(Default Frequency)"
    TMenuItem* N2 = nullptr;   // "增益默认(Default Gain)"
    TMenuItem* N01 = nullptr;  // "左侧混合频段为0(Left Default Zero)"
    TMenuItem* N02 = nullptr;  // "右侧混合频段为0(Right Default Zero)"
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TLabel* Label11 = nullptr;
    TLabel* Label12 = nullptr;
    TLabel* Label13 = nullptr;
    TImage* Image1 = nullptr;  // TextColor, Tag 0 ... Image9: BorderColor, Tag 8
    TImage* Image2 = nullptr;
    TImage* Image3 = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image7 = nullptr;
    TImage* Image8 = nullptr;
    TImage* Image9 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TEdit* Edit1 = nullptr;  // SpecUpdateTime, Tag 0
    TEdit* Edit2 = nullptr;  // SpecTopPointStopTime, Tag 1
    TEdit* Edit3 = nullptr;  // SpecTopPointDownStep, Tag 2
    TEdit* Edit4 = nullptr;  // SpecBandDownStep, Tag 3
    TLabel* Label14 = nullptr;
    TEdit* Edit5 = nullptr;          // GainBase
    TCheckBox* CheckBox1 = nullptr;  // AutoAdjVolume

    // ------------------------------------------------ handlers
    void FormCreate(TObject* Sender);
    void lvdeviceeditClick(TObject* Sender);
    void lvUiFreqEditClick(TObject* Sender);
    void CbFreqSelect(TObject* Sender);
    void cbUiFreqSelect(TObject* Sender);
    void CbLbSelect(TObject* Sender);
    void CbRbSelect(TObject* Sender);
    void cbUiLbSelect(TObject* Sender);
    void cbUiRbSelect(TObject* Sender);
    void CbFreqExit(TObject* Sender);
    void CbLbExit(TObject* Sender);
    void CbRbExit(TObject* Sender);
    void cbUiFreqExit(TObject* Sender);
    void cbUiLbExit(TObject* Sender);
    void cbUiRbExit(TObject* Sender);
    void DeviceGainKeyPress(TObject* Sender, char& Key);
    void UiGainEditKeyPress(TObject* Sender, char& Key);
    void DeviceGainExit(TObject* Sender);
    void UiGainEditExit(TObject* Sender);
    void N1Click(TObject* Sender);
    void N2Click(TObject* Sender);
    void N01Click(TObject* Sender);
    void N02Click(TObject* Sender);
    void Image1Click(TObject* Sender);
    void Edit1Enter(TObject* Sender);
    void Edit1KeyPress(TObject* Sender, char& Key);
    void Edit1Exit(TObject* Sender);
    void Edit5KeyPress(TObject* Sender, char& Key);
    void Edit5Exit(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void FieldKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);

    // ------------------------------------------------ helpers
    void FillDeviceBandPage();
    void FillUiBandPage();
    void FillColorPage();
    // True when the edit's text is no number in lo to hi; the text then
    // shows the value the field holds, `stored`, selected, to be typed over.
    // The record is not touched.
    bool CheckFloatRange(TEdit* edit, double lo, double hi, double stored);
    void SetColorByTag(int tag, TColor color);

    ConfigBlock* Settings = nullptr;
    SpectrumState* State = nullptr;
    double BinWidth = 0;  // hertz per bin, taken once from State
    TImage* Swatches[9] = {};
    TForm1* MainWindow = nullptr;

private:
    // One band page: its list, its editors, the bands it shows and their
    // gain range. An editor stores into the row it was opened on, whatever
    // the list's selection has become since.
    struct BandPage {
        TListView* list = nullptr;
        TComboBox* freq = nullptr;
        TComboBox* left = nullptr;
        TComboBox* right = nullptr;
        TEdit* gain = nullptr;
        BandSetting* bands = nullptr;
        int count = 0;
        double minGain = 0;
        double maxGain = 0;
        int gainRow = -1;   // the row the gain edit was opened on
        int comboRow = -1;  // the row the combo boxes were opened on
        TPoint clickAt;     // where the left button last went up over the list
    };

    void CreateBandPage(BandPage& page, TTabSheet* sheet, const std::string& prefix);
    void FillBandPage(BandPage& page);
    void BandListClick(BandPage& page);
    // Places an editor over a cell of the page's list; the part of the cell
    // scrolled out of view to the left is left out.
    void PlaceEditor(BandPage& page, TControl* editor, int row, int column);
    // False when the gain edit holds no gain of the page's range: it then
    // shows the band's gain again, selected, and keeps the focus.
    bool CommitGain(BandPage& page);
    void GainKeyPress(BandPage& page, char& key);
    void ComboSelect(BandPage& page, TComboBox* combo);
    void ComboExit(BandPage& page, TComboBox* combo);
    void ResetColumn(int column);

    BandPage devicePage_;
    BandPage uiPage_;
    // Escape closes the dialog without what was typed and not yet taken.
    bool escaped_ = false;

    void CreateDesignedControls();
    // A value of the design, made at 120 pixels per inch, on this screen.
    int Scaled(int designValue) const;
    void PlaceDesigned(TControl* control, int left, int top, int width, int height);
    // The timing of an edit's Tag (0 to 3); null for another Tag.
    std::uint32_t* TimingOfTag(int tag) const;
    void CommitTiming(TEdit* edit);
};
