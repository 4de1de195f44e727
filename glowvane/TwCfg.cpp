// The settings dialog: construction, its design, and the page of colours,
// timings, gain base and volume following.
#include "TwCfg.h"

#include <optional>

#include "ConfigDialogValues.h"
#include "Form1.h"
#include "MyAudio.h"
#include "WindowState.h"
#include "vcl/Mouse.h"

namespace {

// The dialog was designed at 120 pixels per inch.
constexpr int kDesignPixelsPerInch = 120;

// Page 3, in rows: the swatches, then the timings, all with their left edges
// at kControlLeft and a right-aligned caption just left of them.
constexpr int kControlLeft = 380;
// Pixels between a caption's right end and the left edge of its control, in design units.
constexpr int kCaptionGap = 6;
// Rows are 22 apart and each swatch is 20 high, which leaves 2 between them. Index i is the row of
// the swatch with Tag i.
constexpr int kSwatchTops[9] = {62, 84, 106, 128, 150, 172, 194, 216, 238};
// These continue the same 22-row rhythm below the last swatch (238 + 22 = 260), with 24-high
// edits.
constexpr int kTimingTops[4] = {260, 282, 304, 326};
constexpr int kGainBaseTop = 349;
constexpr int kCheckBoxTop = 374;

// Kept in Tag order, so caption i sits beside the swatch whose Tag i picks kColorOfTag[i].
const char* const kSwatchCaptions[9] = {
    "标题文字颜色：", "背景颜色：", "按钮颜色：",     "音量电平条颜色：", "频谱条颜色：",
    "频谱顶点颜色：", "网格颜色：", "网格文字颜色：", "边框颜色：",
};
const char* const kTimingCaptions[4] = {
    "频谱计算更新时间(毫秒)：",
    "频谱顶点停留时间(毫秒)：",
    "频谱顶点每次更新下落像素：",
    "频谱条每次更新下落像素：",
};

// The fields the colour swatches' Tags name, in Tag order.
constexpr std::uint32_t ConfigBlock::*kColorOfTag[9] = {
    &ConfigBlock::TextColor,    &ConfigBlock::BackgroundColor, &ConfigBlock::ButtonColor,
    &ConfigBlock::UvLevelColor, &ConfigBlock::SpecColor,       &ConfigBlock::SpecTopColor,
    &ConfigBlock::GridColor,    &ConfigBlock::GridTextColor,   &ConfigBlock::BorderColor,
};

// The fields the timing edits' Tags name, in Tag order.
constexpr std::uint32_t ConfigBlock::*kTimingOfTag[4] = {
    &ConfigBlock::SpecUpdateTime,
    &ConfigBlock::SpecTopPointStopTime,
    &ConfigBlock::SpecTopPointDownStep,
    &ConfigBlock::SpecBandDownStep,
};

// The text of a timing edit as a value of its Tag's field.
std::optional<std::uint32_t> TimingOfEdit(const TEdit* edit) {
    // It is only called after TimingOfTag has accepted the edit's Tag, so the index into
    // kTimingOfTag stays within 0 to 3.
    return TimingValue(edit->Text(), LeastTiming(kTimingOfTag[edit->Tag()]));
}

// It serves both to take a gain base value and, inside CheckFloatRange, to test one.
std::optional<double> CommittedDecimal(TEdit* edit, double lo, double hi) {
    return DecimalInRange(edit->Text(), lo, hi);
}

}  // namespace

TwCfg::TwCfg(TComponent* Owner, TForm1* mainForm, ConfigBlock* config, SpectrumState* state)
    : TForm(Owner) {
    // Settings must be set before CreateDesignedControls, which reads its band arrays, and the
    // controls must exist before FormCreate fills them.
    Settings = config;
    State = state;
    BinWidth = state->BinWidth;
    MainWindow = mainForm;
    CreateDesignedControls();
    FormCreate(this);
}

TwCfg::~TwCfg() = default;

// Straight from the design's 120 to the screen's pixels per inch, rounded
// once.
int TwCfg::Scaled(int designValue) const {
    // It rounds to the nearest pixel by adding half the divisor first. At 144 pixels per inch, 13
    // gives (1872 + 60) / 120 = 16, where the exact value is 15.6. Every position is scaled from
    // its design value on its own, so rounding errors never add up across rows.
    return (designValue * PixelsPerInch() + kDesignPixelsPerInch / 2) / kDesignPixelsPerInch;
}

void TwCfg::PlaceDesigned(TControl* control, int left, int top, int width, int height) {
    control->SetBounds(Scaled(left), Scaled(top), Scaled(width), Scaled(height));
}

void TwCfg::CreateDesignedControls() {
    SetName("wCfg");
    SetCaption("实时配置");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    Font().SetName("Tahoma");
    // A negative height asks for the character height in pixels without internal leading, as in
    // the Windows font convention.
    Font().SetHeight(-Scaled(13));
    SetClientSize(Scaled(924), Scaled(481));

    PageControl1 = new TPageControl(this);
    PageControl1->SetName("PageControl1");
    PageControl1->SetAlign(alClient);
    TabSheet1 = new TTabSheet(PageControl1);
    TabSheet1->SetCaption("键盘频谱配置(KB Spectrum Config)");
    TabSheet2 = new TTabSheet(PageControl1);
    TabSheet2->SetCaption("UI频段配置(UI Spectrum Config)");
    TabSheet3 = new TTabSheet(PageControl1);
    TabSheet3->SetCaption("颜色和其他参数配置(Color && Other Config)");

    // The page's bands, count and gain range are filled in before CreateBandPage builds the page.
    // The keyboard bands accept gains from 0.001 to 1; the display bands below accept 0.1 to 200.
    devicePage_.bands = Settings->DeviceFreqBand;
    devicePage_.count = DEVICE_BAND_COUNT;
    devicePage_.minGain = 0.001;
    devicePage_.maxGain = 1.0;
    CreateBandPage(devicePage_, TabSheet1, "Cb");
    lvdeviceedit = devicePage_.list;
    lvdeviceedit->SetName("lvdeviceedit");
    CbFreq = devicePage_.freq;
    CbLb = devicePage_.left;
    CbRb = devicePage_.right;
    DeviceGain = devicePage_.gain;
    DeviceGain->SetName("DeviceGain");
    // The handlers can only be bound after CreateBandPage has handed back the controls they attach
    // to.
    lvdeviceedit->OnClick = Bind(this, &TwCfg::lvdeviceeditClick);
    CbFreq->OnSelect = Bind(this, &TwCfg::CbFreqSelect);
    CbLb->OnSelect = Bind(this, &TwCfg::CbLbSelect);
    CbRb->OnSelect = Bind(this, &TwCfg::CbRbSelect);
    CbFreq->OnExit = Bind(this, &TwCfg::CbFreqExit);
    CbLb->OnExit = Bind(this, &TwCfg::CbLbExit);
    CbRb->OnExit = Bind(this, &TwCfg::CbRbExit);
    DeviceGain->OnKeyPress = Bind(this, &TwCfg::DeviceGainKeyPress);
    DeviceGain->OnExit = Bind(this, &TwCfg::DeviceGainExit);

    uiPage_.bands = Settings->UIFreqBand;
    uiPage_.count = UI_BAND_COUNT;
    uiPage_.minGain = 0.1;
    uiPage_.maxGain = 200.0;
    CreateBandPage(uiPage_, TabSheet2, "cbUi");
    lvUiFreqEdit = uiPage_.list;
    lvUiFreqEdit->SetName("lvUiFreqEdit");
    cbUiFreq = uiPage_.freq;
    cbUiLb = uiPage_.left;
    cbUiRb = uiPage_.right;
    UiGainEdit = uiPage_.gain;
    UiGainEdit->SetName("UiGainEdit");
    lvUiFreqEdit->OnClick = Bind(this, &TwCfg::lvUiFreqEditClick);
    cbUiFreq->OnSelect = Bind(this, &TwCfg::cbUiFreqSelect);
    cbUiLb->OnSelect = Bind(this, &TwCfg::cbUiLbSelect);
    cbUiRb->OnSelect = Bind(this, &TwCfg::cbUiRbSelect);
    cbUiFreq->OnExit = Bind(this, &TwCfg::cbUiFreqExit);
    cbUiLb->OnExit = Bind(this, &TwCfg::cbUiLbExit);
    cbUiRb->OnExit = Bind(this, &TwCfg::cbUiRbExit);
    UiGainEdit->OnKeyPress = Bind(this, &TwCfg::UiGainEditKeyPress);
    UiGainEdit->OnExit = Bind(this, &TwCfg::UiGainEditExit);

    // The display list's menu, opened where the right button is released
    // over it; the keyboard list has none.
    PopupMenu1 = new TPopupMenu(this);
    N1 = PopupMenu1->Add("频率默认(Default Frequency)");
    N2 = PopupMenu1->Add("增益默认(Default Gain)");
    N01 = PopupMenu1->Add("左侧混合频段为0(Left Default Zero)");
    N02 = PopupMenu1->Add("右侧混合频段为0(Right Default Zero)");
    N1->OnClick = Bind(this, &TwCfg::N1Click);
    N2->OnClick = Bind(this, &TwCfg::N2Click);
    N01->OnClick = Bind(this, &TwCfg::N01Click);
    N02->OnClick = Bind(this, &TwCfg::N02Click);
    // The handler already on the list is kept and called first, so it still sees every release.
    // The menu only adds to it. CursorPos is used rather than x and y because Popup takes screen
    // coordinates, while x and y are relative to the list.
    auto lastUp = lvUiFreqEdit->OnMouseUp;
    lvUiFreqEdit->OnMouseUp = [this, lastUp](TObject* sender, TMouseButton button,
                                             TShiftState shift, int x, int y) {
        lastUp(sender, button, shift, x, y);
        if (button == mbRight) {
            const TPoint at = CursorPos();
            PopupMenu1->Popup(at.X, at.Y);
        }
    };

    // Captions right-aligned, ending just left of the controls.
    auto caption = [&](const char* text, int top, int height) {
        auto* label = new TLabel(TabSheet3);
        label->SetAlignment(taRightJustify);
        label->SetCaption(text);
        // Width is read after the caption is set, so each label's right end lands at the same
        // column whatever its text. The gap is subtracted before scaling, so the position is
        // rounded only once.
        label->SetLeft(Scaled(kControlLeft - kCaptionGap) - label->Width());
        // This centres the label vertically against a control of the given design height.
        label->SetTop(Scaled(top) + (Scaled(height) - label->Height()) / 2);
        return label;
    };
    TLabel** labels[] = {&Label1, &Label2, &Label3,  &Label4,  &Label5,  &Label6, &Label7,
                         &Label8, &Label9, &Label10, &Label11, &Label12, &Label13};
    TImage** images[] = {&Image1, &Image2, &Image3, &Image4, &Image5,
                         &Image6, &Image7, &Image8, &Image9};
    // All nine swatches share Image1Click, and their Tag alone tells it which colour field to
    // change.
    for (int tag = 0; tag < 9; ++tag) {
        *labels[tag] = caption(kSwatchCaptions[tag], kSwatchTops[tag], 20);
        auto* image = new TImage(TabSheet3);
        image->SetName("Image" + std::to_string(tag + 1));
        image->SetTag(tag);
        PlaceDesigned(image, kControlLeft, kSwatchTops[tag], 145, 20);
        image->OnClick = Bind(this, &TwCfg::Image1Click);
        *images[tag] = image;
    }
    TEdit** edits[] = {&Edit1, &Edit2, &Edit3, &Edit4};
    // The four timing edits share one set of handlers, and their Tag (0 to 3) picks the field
    // through kTimingOfTag. Their captions fill Label10 to Label13.
    for (int tag = 0; tag < 4; ++tag) {
        *labels[9 + tag] = caption(kTimingCaptions[tag], kTimingTops[tag], 24);
        auto* edit = new TEdit(TabSheet3);
        edit->SetName("Edit" + std::to_string(tag + 1));
        edit->SetTag(tag);
        edit->SetText("0");
        PlaceDesigned(edit, kControlLeft, kTimingTops[tag], 145, 24);
        edit->OnEnter = Bind(this, &TwCfg::Edit1Enter);
        edit->OnKeyPress = Bind(this, &TwCfg::Edit1KeyPress);
        edit->OnExit = Bind(this, &TwCfg::Edit1Exit);
        *edits[tag] = edit;
    }
    Label14 = caption("底灯电平指示器增益：", kGainBaseTop, 24);
    Edit5 = new TEdit(TabSheet3);
    Edit5->SetName("Edit5");
    Edit5->SetTag(4);
    Edit5->SetText("0");
    PlaceDesigned(Edit5, kControlLeft, kGainBaseTop, 145, 24);
    Edit5->OnKeyPress = Bind(this, &TwCfg::Edit5KeyPress);
    Edit5->OnExit = Bind(this, &TwCfg::Edit5Exit);

    // Its own caption, left of the box, which sits in the column of the
    // controls above.
    CheckBox1 = new TCheckBox(TabSheet3);
    CheckBox1->SetName("CheckBox1");
    CheckBox1->SetAlignment(taLeftJustify);
    CheckBox1->SetCaption("自动跟随系统音量：");
    // The width is the caption's text plus room for the box, so the box's right edge ends
    // Scaled(18) past the column. At 96 pixels per inch that edge falls at 304 + 14 = 318.
    const int boxWidth = Canvas()->TextWidth("自动跟随系统音量：") + Scaled(26);
    CheckBox1->SetBounds(Scaled(kControlLeft) + Scaled(18) - boxWidth, Scaled(kCheckBoxTop),
                         boxWidth, Scaled(20));
    CheckBox1->OnClick = Bind(this, &TwCfg::CheckBox1Click);

    ColorDialog1 = new TColorDialog(this);

    // Escape in any of these seven edits marks the dialog as escaped for FormClose. The combo
    // boxes are not among them.
    for (TEdit* field : {Edit1, Edit2, Edit3, Edit4, Edit5, DeviceGain, UiGainEdit}) {
        field->OnKeyDown = Bind(this, &TwCfg::FieldKeyDown);
    }
    OnClose = Bind(this, &TwCfg::FormClose);

    PageControl1->SetActivePage(TabSheet3);
}

void TwCfg::FormCreate(TObject*) {
    // Runs from the constructor once every control exists, copying the live record into all three
    // pages.
    FillDeviceBandPage();
    FillUiBandPage();
    FillColorPage();
}

void TwCfg::FillColorPage() {
    TImage* const images[9] = {Image1, Image2, Image3, Image4, Image5,
                               Image6, Image7, Image8, Image9};
    // Swatches is filled here, not during design. Each swatch is painted as a filled rectangle in
    // its stored colour.
    for (int tag = 0; tag < 9; ++tag) {
        Swatches[tag] = images[tag];
        TCanvas* canvas = images[tag]->Canvas();
        canvas->Brush().Color = static_cast<TColor>(Settings->*kColorOfTag[tag]);
        canvas->Rectangle(0, 0, images[tag]->Width(), images[tag]->Height());
    }
    Edit1->SetText(std::to_string(Settings->SpecUpdateTime));
    Edit2->SetText(std::to_string(Settings->SpecTopPointStopTime));
    Edit3->SetText(std::to_string(Settings->SpecTopPointDownStep));
    Edit4->SetText(std::to_string(Settings->SpecBandDownStep));
    Edit5->SetText(GeneralFloatText(Settings->GainBase));
    CheckBox1->SetChecked(Settings->AutoAdjVolume);
}

void TwCfg::Image1Click(TObject* Sender) {
    auto* swatch = dynamic_cast<TImage*>(Sender);
    if (swatch == nullptr) {
        return;
    }
    TCanvas* canvas = swatch->Canvas();
    // The colour dialog opens on the swatch's current colour. When the dialog is cancelled,
    // neither the swatch nor the record changes.
    ColorDialog1->Color = canvas->Brush().Color;
    if (!ColorDialog1->Execute()) {
        return;
    }
    canvas->Brush().Color = ColorDialog1->Color;
    canvas->Rectangle(0, 0, swatch->Width(), swatch->Height());
    SetColorByTag(swatch->Tag(), ColorDialog1->Color);
}

void TwCfg::SetColorByTag(int tag, TColor color) {
    // A Tag outside 0 to 8 changes nothing.
    if (tag < 0 || tag >= 9) {
        return;
    }
    Settings->*kColorOfTag[tag] = static_cast<std::uint32_t>(color);
    // Tag 2 is ButtonColor. It also recolours the text of the main window's five speed buttons at
    // once, since those are not redrawn from the record.
    if (tag == 2) {
        for (TSpeedButton* button :
             {MainWindow->SpeedButton1, MainWindow->SpeedButton2, MainWindow->SpeedButton3,
              MainWindow->SpeedButton4, MainWindow->SpeedButton5}) {
            button->Font().SetColor(color);
        }
    }
}

std::uint32_t* TwCfg::TimingOfTag(int tag) const {
    // The pointer points into the live record, so writing through it takes effect immediately.
    return tag >= 0 && tag < 4 ? &(Settings->*kTimingOfTag[tag]) : nullptr;
}

void TwCfg::Edit1Enter(TObject* Sender) {
    if (auto* edit = dynamic_cast<TEdit*>(Sender)) {
        // Selecting the whole text on entry lets typing replace the value.
        edit->SelectAll();
    }
}

// Enter stores the value only: the fall timer and the peak hold take it up
// when the field is left.
void TwCfg::Edit1KeyPress(TObject* Sender, char& Key) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (edit == nullptr) {
        return;
    }
    // TimingKey is given the text that stays outside the selection, i.e. what the typed key will
    // join. Only a '\r' that survives the filter commits the value.
    Key = TimingKey(Key, edit->UnselectedText());
    if (Key == '\r') {
        CommitTiming(edit);
    }
}

void TwCfg::CommitTiming(TEdit* edit) {
    std::uint32_t* field = TimingOfTag(edit->Tag());
    if (field == nullptr) {
        return;
    }
    // Text that is not a timing stores nothing and leaves the edit as typed; leaving the field
    // restores it.
    const std::optional<std::uint32_t> value = TimingOfEdit(edit);
    if (value) {
        // The fall ticks counted so far fall by the steps of their time.
        MainWindow->RunDueFalls();
        *field = *value;
    }
}

// A text that is no timing (empty, a ".", too long, 0 for the update time)
// gets the stored value back.
void TwCfg::Edit1Exit(TObject* Sender) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (edit == nullptr) {
        return;
    }
    std::uint32_t* field = TimingOfTag(edit->Tag());
    if (field == nullptr) {
        return;
    }
    const std::optional<std::uint32_t> value = TimingOfEdit(edit);
    if (!value) {
        edit->SetText(std::to_string(*field));
        return;
    }
    // Falls already due are run under the old value before the new one is stored.
    MainWindow->RunDueFalls();
    *field = *value;
    if (edit->Tag() == 0) {
        // A new update time becomes the fall timer's interval at once.
        MainWindow->Timer3->SetInterval(*value);
    } else if (edit->Tag() == 1) {
        // The hold time is converted to fall ticks by integer division. For example, 500 ms at a
        // 30 ms update time gives 16 ticks, and the remainder is dropped.
        State->HoldTicks = Settings->SpecTopPointStopTime / Settings->SpecUpdateTime;
    }
}

bool TwCfg::CheckFloatRange(TEdit* edit, double lo, double hi, double stored) {
    // It returns false, leaving the text untouched, as soon as the text is a number within range.
    if (CommittedDecimal(edit, lo, hi)) {
        return false;
    }
    edit->SetText(GeneralFloatText(stored));
    edit->SelectAll();
    return true;
}

void TwCfg::Edit5KeyPress(TObject*, char& Key) {
    Key = DecimalKey(Key, Edit5->UnselectedText());
    if (Key == '\r') {
        // On Enter, a value from 0.01 to 1 becomes GainBase. Anything else brings back the stored
        // value, selected so it can be typed over.
        if (const std::optional<double> value = CommittedDecimal(Edit5, 0.01, 1.0)) {
            Settings->GainBase = *value;
        } else {
            CheckFloatRange(Edit5, 0.01, 1.0, Settings->GainBase);
        }
    }
}

void TwCfg::Edit5Exit(TObject*) {
    if (const std::optional<double> value = CommittedDecimal(Edit5, 0.01, 1.0)) {
        Settings->GainBase = *value;
    } else {
        // Unlike Enter, leaving the field restores the stored text without selecting it.
        Edit5->SetText(GeneralFloatText(Settings->GainBase));
    }
}

void TwCfg::CheckBox1Click(TObject*) {
    // The record is always updated; the capture only follows it once an audio input exists.
    Settings->AutoAdjVolume = CheckBox1->Checked();
    if (State->Audio != nullptr) {
        State->Audio->SetFollowSystemVolume(Settings->AutoAdjVolume);
    }
}

void TwCfg::FieldKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE) {
        escaped_ = true;
    }
}

// Closed with its close button, the dialog takes what the field with the
// focus holds, as leaving the field would: the button is the only way to
// say that the editing is done.
void TwCfg::FormClose(TObject*, TCloseAction&) {
    if (escaped_) {
        // After Escape nothing pending is taken, so the record keeps only what was already
        // committed.
        return;
    }
    // Only the focused field can hold text that has not been taken yet. It goes through its own
    // exit handler, including that handler's updates to the timer and the peak hold.
    for (TEdit* timing : {Edit1, Edit2, Edit3, Edit4}) {
        if (timing->Focused()) {
            Edit1Exit(timing);
        }
    }
    if (Edit5->Focused()) {
        Edit5Exit(Edit5);
    }
    // Both gain edits are committed whether or not they have the focus. Their result is not used,
    // so a gain out of range does not keep the dialog open.
    CommitGain(devicePage_);
    CommitGain(uiPage_);
}
