// Start-up, the message map, the no-audio watchdog, the settings command and
// the close sequence.
#include "Form1.h"

#include <algorithm>
#include <cstdio>

#include "BarDisplay.h"
#include "ConfigFile.h"
#include "NoAudioWatchdog.h"
#include "TwCfg.h"
#include "vcl/Dialogs.h"
#include "vcl/TrayIcon.h"

TForm1* Form1 = nullptr;

namespace {

const char* const kSoundCardFailed = "声卡初始化失败！(Sound Card Initialization Failed!)";
const char* const kSampleRateChanged =
    "采样率与上次的不同，这会导致显示的频段与实际的频段有误差！\r\n"
    "The sampling rate is different from the last configuration, which will cause the "
    "displayed frequency band to be different from the actual frequency band";
const char* const kSettingsNotWritten = "The settings file could not be written:\r\n";

}  // namespace

TForm1::TForm1(TComponent* Owner) : TForm(Owner), State(std::make_unique<SpectrumState>()) {
    Form1 = this;
    CreateDesignedControls();
    // No bar shows until sound comes: every bar's top is the bottom row.
    State->BarTops.fill(ClientHeight() - 2);
    RwHid = std::make_unique<MyRwHid>(Handle(), GlowvaneLink);
    Closing = 0;
    // The form's scale, which its designed sizes already have.
    State->DpiScale = static_cast<float>(PixelsPerInch() / 96.0);
    LayOut();
    FormCreate(this);
}

TForm1::~TForm1() {
    // A window destroyed without being closed still stops its threads.
    if (audio_) {
        audio_->StopCapture();
    }
    if (RwHid) {
        RwHid->StopReader();
        RwHid->StopWriter();
    }
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

// There is no COM to start here: the capture opens its own sound-server
// connection.
void TForm1::FormCreate(TObject*) {
    SetCaption(std::string(AppTitle) + " (Disconnected)");
    audio_ = std::make_unique<MyAudio>(Handle());
    State->Audio = audio_.get();
    if (audio_->StartCapture() == 0) {
        // An empty window: no settings, no picture, no timers, no keyboard.
        ShowMessage(kSoundCardFailed);
        SpeedButton5->SetEnabled(false);
        return;
    }
    audio_->GetCaptureFormat(&State->CaptureFormat);
    State->PeriodMs = static_cast<std::uint32_t>(audio_->GetPeriodMs());
    const std::uint32_t rate = State->CaptureFormat.nSamplesPerSec;
    State->BinWidth = BinWidthOf(rate);

    LoadConfig();
    ConfigBlock& config = State->ConfigBlock;
    audio_->SetFollowSystemVolume(config.AutoAdjVolume);
    if (rate != static_cast<std::uint32_t>(config.SamplingRate)) {
        config.SamplingRate = static_cast<std::int32_t>(rate);
        WriteIniInteger("SamplingRate", "Val", config.SamplingRate);
        ShowMessage(kSampleRateChanged);
    }

    for (TSpeedButton* button :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5}) {
        button->Font().SetColor(static_cast<TColor>(config.ButtonColor));
    }

    backBuffer_ = std::make_unique<TBitmap>(pb1->Width(), pb1->Height());
    State->BackBuffer = backBuffer_.get();
    picture_ = std::make_unique<IncrementalDisplay>();
    // The marks fall from the top of the scale at start.
    State->PeakTops.fill(GeometryOf(*State).top);
    DrawBackground(*State);
    State->LevelPixelsPerUnit =
        static_cast<float>((backBuffer_->Width() / 2 - 5) / State->DpiScale * 0.00390625);
    State->RenderEnabled = 1;

    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);
    // The loader keeps SpecUpdateTime at 1 or more; a timer of 0 would never
    // tick and the hold below would divide by zero.
    Timer3->SetInterval(std::max<std::uint32_t>(config.SpecUpdateTime, 1));
    Timer3->SetEnabled(true);
    State->HoldTicks = config.SpecTopPointStopTime / Timer3->Interval();
    Timer4->SetEnabled(true);
}

void TForm1::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
        case WM_HID_REPORT:
            OnReportReceived(Message);
            return;
        case WM_HID_CLOSED:
            OnDeviceClosed(Message);
            return;
        case WM_AUDIO_DATA:
            OnAudioData(Message);
            return;
        case WM_TRAY_ICON:
        case WM_TRAY_ICON_ALT:
            OnTrayIcon(Message);
            return;
        default:
            TForm::Dispatch(Message);  // the link's write status included
            return;
    }
}

void TForm1::Timer4Timer(TObject*) {
    if (Closing != 0) {
        return;
    }
    if (NoAudioWatchdogTick(*State, Timer4->Interval())) {
        RenderSpectrum();
    }
}

// The dialog changes the record as it goes; whatever it changed is saved,
// however it was closed, also when the window began to close meanwhile.
// The save lets input be handled between its writes: a click on Config then
// opens no second dialog, which would change the record behind the save (and
// would stay on screen alone once the window is closing).
void TForm1::SpeedButton5Click(TObject*) {
    if (Closing != 0 || !SpeedButton5->Enabled()) {
        return;
    }
    {
        const std::unique_ptr<TwCfg> dialog =
            std::make_unique<TwCfg>(this, Form1, &State->ConfigBlock, State.get());
        dialog->ShowModal();
    }
    SpeedButton5->SetEnabled(false);
    SaveConfig();
    if (Closing == 0) {
        SpeedButton5->SetEnabled(true);
    }
}

void TForm1::Config1Click(TObject* Sender) {
    SpeedButton5Click(Sender);
}

void TForm1::SpeedButton4Click(TObject*) {
    Close();
}

void TForm1::Exit1Click(TObject*) {
    Close();
}

void TForm1::LoadConfig() {
    ::LoadConfig(State->ConfigBlock, State->CaptureFormat.nSamplesPerSec, State->BinWidth,
                 [] { ProcessMessages(); });
}

// A settings file that cannot be written (a folder that is not writable, a
// full disk) is said, naming it: otherwise the edits would be lost without a
// word, and the sample-rate message would come back at every start.
void TForm1::SaveConfig() {
    if (!::SaveConfig(State->ConfigBlock, State->CaptureFormat.nSamplesPerSec,
                      [] { ProcessMessages(); })) {
        ShowSettingsWriteFailure();
    }
}

void TForm1::WriteIniInteger(const std::string& Section, const std::string& Key,
                             std::int32_t Value) {
    if (!::WriteIniInteger(State->CaptureFormat.nSamplesPerSec, Section, Key, Value)) {
        ShowSettingsWriteFailure();
    }
}

// Once the window is closing no box opens: it would stay on screen alone.
void TForm1::ShowSettingsWriteFailure() {
    const std::string text =
        std::string(kSettingsNotWritten) + ConfigFilePath(State->CaptureFormat.nSamplesPerSec);
    if (Closing != 0) {
        std::fprintf(stderr, "glowvane: %s\n", text.c_str());
        return;
    }
    ShowMessage(text);
}

// Closing is never refused. The capture stops before the window goes.
void TForm1::FormCloseQuery(TObject*, bool&) {
    Timer1->SetEnabled(false);
    Timer2->SetEnabled(false);
    Timer3->SetEnabled(false);
    if (audio_) {
        audio_->StopCapture();
    }
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    if (Closing != 0) {
        return;
    }
    Closing = 1;
    Timer4->SetEnabled(false);
    if (RwHid) {
        RwHid->StopReader();
        RwHid->StopWriter();
    }
    // The notification-area icon goes with the window, whether or not it is
    // there.
    NotifyIconData icon;
    icon.Window = Handle();
    Shell_NotifyIcon(NIM_DELETE, icon);
    State->Audio = nullptr;
    audio_.reset();
    RwHid.reset();
}
