// The main window: layout at each screen scale, start-up with and without a
// sound card, the settings around start-up and the Config button, the
// picture and the no-audio watchdog, and the close.
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>

#include "BandMagnitudes.h"
#include "ConfigFile.h"
#include "GlowvaneFixture.h"
#include "ScreenCases.h"

namespace {

using MainWindow = GlowvaneFixture;

const char* const kRateMessage =
    "采样率与上次的不同，这会导致显示的频段与实际的频段有误差！\r\n"
    "The sampling rate is different from the last configuration, which will cause the "
    "displayed frequency band to be different from the actual frequency band";

TColor PixelOf(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

TEST_F(MainWindow, WidthAndButtonRowFollowTheScreenScale) {
    struct Case {
        int ppi;
        int width, height, top, buttonWidth;
    };
    WriteSettings();
    for (const Case& c :
         {Case{96, 803, 338, 8, 23}, Case{120, 963, 423, 10, 29}, Case{144, 1123, 507, 12, 35}}) {
        SCOPED_TRACE(c.ppi);
        SetScreenPixelsPerInch(c.ppi, c.ppi);
        TForm1& form = Start();
        EXPECT_FLOAT_EQ(form.State->DpiScale, c.ppi / 96.0f);
        EXPECT_EQ(form.BorderStyle(), bsNone);
        EXPECT_EQ(form.Width(), c.width);
        EXPECT_EQ(form.Height(), c.height);
        EXPECT_EQ(form.pb1->Width(), c.width);
        EXPECT_EQ(form.pb1->Height(), c.height);
        ASSERT_NE(form.State->BackBuffer, nullptr);
        EXPECT_EQ(form.State->BackBuffer->Width(), c.width);
        EXPECT_EQ(form.State->BackBuffer->Height(), c.height);
        EXPECT_EQ(form.State->BarTops[0], c.height - 2);
        EXPECT_EQ(form.State->BarTops[159], c.height - 2);
        // From left to right: Config, Previous, Next, Min To TrayIcon, Close,
        // touching, 8 pixels from the right edge.
        const TSpeedButton* row[] = {form.SpeedButton5, form.SpeedButton1, form.SpeedButton2,
                                     form.SpeedButton3, form.SpeedButton4};
        const char* hints[] = {"Config", "Previous", "Next", "Min To TrayIcon", "Close"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(row[i]->Left(), c.width - 8 - (5 - i) * c.buttonWidth) << hints[i];
            EXPECT_EQ(row[i]->Top(), c.top) << hints[i];
            EXPECT_EQ(row[i]->Width(), c.buttonWidth) << hints[i];
            EXPECT_EQ(row[i]->Hint(), hints[i]);
            EXPECT_TRUE(row[i]->ShowHint());
            EXPECT_TRUE(row[i]->Flat());
        }
    }
    SetScreenPixelsPerInch(96, 96);
    const TForm1& form = Start();
    EXPECT_EQ(form.SpeedButton5->Left(), 680);
    EXPECT_EQ(form.SpeedButton4->Left(), 772);
}

// The window is 640 x scale + 163 pixels wide and its height and its settings
// dialog grow with the scale, once; both lie within the screen's available
// area, centred in it.
TEST_F(MainWindow, TheWindowAndItsSettingsFitEveryScreen) {
    WriteSettings();
    for (const ScreenCase& screen : kScreenCases) {
        SCOPED_TRACE(screen.name);
        UseScreen(screen);
        const double scale = screen.ppi / 96.0;
        TForm1& form = Start();
        form.Show();
        EXPECT_EQ(form.Width(), static_cast<int>(640 * scale + 163));
        EXPECT_NEAR(form.Height(), 338 * scale, 1);
        ExpectWithinScreen(form, screen, "window");
        EXPECT_EQ(form.Left(), (screen.width - form.Width()) / 2);
        bool shown = false;
        modal_.AnswerForm([&](TForm& settings) {
            settings.Show();
            // Designed at 120 dpi.
            EXPECT_NEAR(settings.ClientWidth(), 924 * screen.ppi / 120.0, 1);
            EXPECT_NEAR(settings.ClientHeight(), 481 * screen.ppi / 120.0, 1);
            ExpectWithinScreen(settings, screen, "settings");
            settings.Close();
            shown = true;
        });
        ClickAt(*form.SpeedButton5, 5, 5);
        EXPECT_TRUE(shown);
    }
}

TEST_F(MainWindow, StartsCapturingWithTheSettingsOfTheSampleRate) {
    TForm1& form = Start();
    EXPECT_EQ(Form1, &form);
    EXPECT_EQ(form.Caption(), "Q7-ORV Music Spectrum V1.0 Beta (Disconnected)");
    const SpectrumState& state = *form.State;
    // The format's fields are packed: read them by value.
    EXPECT_EQ(std::uint32_t{state.CaptureFormat.nSamplesPerSec}, 48000u);
    EXPECT_EQ(int{state.CaptureFormat.nChannels}, 2);
    EXPECT_EQ(int{state.CaptureFormat.wBitsPerSample}, 8);
    EXPECT_EQ(state.PeriodMs, 10u);
    EXPECT_DOUBLE_EQ(state.BinWidth, 48000 * 0.5 / 2047);
    EXPECT_FLOAT_EQ(state.LevelPixelsPerUnit, (803 / 2 - 5) / 256.0f);
    EXPECT_EQ(state.RenderEnabled, 1);
    EXPECT_EQ(state.HoldTicks, 40u);  // 200 / 5
    EXPECT_TRUE(form.Timer1->Enabled());
    EXPECT_EQ(form.Timer1->Interval(), 1000u);
    EXPECT_FALSE(form.Timer2->Enabled());
    EXPECT_EQ(form.Timer2->Interval(), 20u);
    EXPECT_TRUE(form.Timer3->Enabled());
    EXPECT_EQ(form.Timer3->Interval(), 5u);
    EXPECT_TRUE(form.Timer4->Enabled());
    EXPECT_EQ(form.Timer4->Interval(), 50u);
    for (TSpeedButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                 form.SpeedButton4, form.SpeedButton5}) {
        EXPECT_EQ(button->Font().Color(), 0x32FF14) << button->Name();
        EXPECT_TRUE(button->Enabled()) << button->Name();
    }

    // First run at 48000: the rate is stored and the message shown once.
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{kRateMessage});
    EXPECT_EQ(state.ConfigBlock.SamplingRate, 48000);
    EXPECT_NE(ReadSettings().find("Val=48000"), std::string::npos);
    modal_.ClearLog();
    Start();
    EXPECT_TRUE(modal_.Log().empty());
}

TEST_F(MainWindow, WithoutASoundCardTheWindowStaysEmptyAndOnlyTheWindowButtonsWork) {
    captureFails_ = true;
    TForm1& form = Start();
    EXPECT_EQ(modal_.BoxTexts(),
              std::vector<std::string>{"声卡初始化失败！(Sound Card Initialization Failed!)"});
    EXPECT_FALSE(form.SpeedButton5->Enabled());
    for (TSpeedButton* button :
         {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3, form.SpeedButton4}) {
        EXPECT_TRUE(button->Enabled()) << button->Name();
    }
    for (TTimer* timer : {form.Timer1, form.Timer2, form.Timer3, form.Timer4}) {
        EXPECT_FALSE(timer->Enabled());
    }
    EXPECT_EQ(form.State->RenderEnabled, 0);
    EXPECT_EQ(form.State->BackBuffer, nullptr);
    EXPECT_NE(form.State->Audio, nullptr);  // it exists, and is stopped with the window
    EXPECT_FALSE(std::filesystem::exists(folder_ / "LedEffCfg"));

    form.Show();
    const QImage shown = form.Widget()->grab().toImage();
    EXPECT_EQ(PixelOf(shown, 100, 200), ColorToRGB(clBtnFace));
    // No keyboard is ever opened: Previous and Next send nothing.
    form.SpeedButton1Click(form.SpeedButton1);
    form.SpeedButton2Click(form.SpeedButton2);
    EXPECT_EQ(sim_->ReportCount(), 0u);
    ClickAt(*form.SpeedButton4, 5, 5);  // Close
    EXPECT_EQ(form.Closing, 1);
    EXPECT_FALSE(form.Visible());
}

TEST_F(MainWindow, AStoredFallTimeBelowOneNeverReachesTheTimer) {
    struct Case {
        const char* stored;
        unsigned interval;
        std::uint32_t holdTicks;
    };
    for (const Case& c :
         {Case{"0", 5, 40}, Case{"-3", 5, 40}, Case{"1", 1, 200}, Case{"300", 300, 0}}) {
        WriteSettings(std::string("[UICfg]\nSpecUpdateTime=") + c.stored + "\n");
        TForm1& form = Start();
        EXPECT_EQ(form.Timer3->Interval(), c.interval) << c.stored;
        EXPECT_EQ(form.State->HoldTicks, c.holdTicks) << c.stored;
    }
}

// The stored colours and timings are in use from the start: the buttons'
// font, the picture's fill and frame, the fall timer and the peak hold.
TEST_F(MainWindow, TheStoredColoursAndTimingsAreUsedFromTheStart) {
    WriteSettings(
        "[UICfg]\nButtonColor=255\nBackgroundColor=65280\nBorderColor=16711680\n"
        "UvLevelColor=1\nSpecColor=2\nSpecTopColor=3\nTextColor=4\nSpecUpdateTime=10\n"
        "SpecTopPointStopTime=300\n");
    TForm1& form = Start();
    for (TSpeedButton* button : {form.SpeedButton1, form.SpeedButton2, form.SpeedButton3,
                                 form.SpeedButton4, form.SpeedButton5}) {
        EXPECT_EQ(button->Font().Color(), 255) << button->Name();
    }
    TCanvas* picture = form.State->BackBuffer->Canvas();
    EXPECT_EQ(picture->Pixel(0, 0), 16711680u);
    EXPECT_EQ(picture->Pixel(1, 1), 65280u);
    EXPECT_EQ(form.Timer3->Interval(), 10u);
    EXPECT_EQ(form.State->HoldTicks, 30u);
}

TEST_F(MainWindow, ConfigSavesEveryKeyOfTheSettings) {
    WriteSettings();
    TForm1& form = Start();
    form.Show();
    form.State->ConfigBlock.GainBase = 0.5;
    form.State->ConfigBlock.UIFreqBand[159].Freq = 2047;
    ClickAt(*form.SpeedButton5, 5, 5);
    ConfigBlock saved{};
    LoadConfig(saved, 48000, form.State->BinWidth);
    EXPECT_EQ(saved.GainBase, 0.5);
    EXPECT_EQ(saved.SpecBandDownStep, 4u);
    EXPECT_NE(ReadSettings().find("[UIFreqBand159]\nFreq=2047"), std::string::npos);

    std::filesystem::remove(SettingsPath());
    form.Config1->Click();
    EXPECT_NE(ReadSettings().find("AutoAdjVolume=0"), std::string::npos);
}

// The save after the dialog lets messages and input be handled between its
// writes. Clicks on Close and on Config that come meanwhile, in either order:
// no second dialog opens (none at all once the window is closing), the
// window closes, and what the dialog changed is saved.
TEST_F(MainWindow, OnceClosingOrSavingTheSettingsNoDialogOpens) {
    for (const bool closeFirst : {true, false}) {
        SCOPED_TRACE(closeFirst ? "Close, then Config" : "Config, then Close");
        WriteSettings();
        TForm1& form = Start();
        form.Show();
        ScriptedModal modal;
        modal.AnswerForm([&](TForm&) {
            form.State->ConfigBlock.UIFreqBand[159].Freq = 2047;
            // Handled at the save's first pause.
            QMetaObject::invokeMethod(
                form.Widget(),
                [&] {
                    TSpeedButton* first = closeFirst ? form.SpeedButton4 : form.SpeedButton5;
                    TSpeedButton* second = closeFirst ? form.SpeedButton5 : form.SpeedButton4;
                    first->Click();
                    second->Click();
                },
                Qt::QueuedConnection);
        });
        // A second dialog, if one opened, would change the band behind the
        // save that is writing it.
        modal.AnswerForm([&](TForm&) { form.State->ConfigBlock.UIFreqBand[159].Freq = 1000; });
        form.SpeedButton5->Click();
        EXPECT_EQ(modal.Log().size(), 1u) << "a second dialog or a box opened";
        EXPECT_EQ(form.Closing, 1);
        EXPECT_FALSE(form.Widget()->isVisible());
        EXPECT_NE(ReadSettings().find("[UIFreqBand159]\nFreq=2047"), std::string::npos);
    }
    // Closed at any other time: a click on Config that comes after opens
    // nothing either.
    TForm1& form = Start();
    form.Show();
    ScriptedModal modal;
    form.SpeedButton4->Click();
    form.SpeedButton5->Click();
    EXPECT_TRUE(modal.Log().empty());
}

TEST_F(MainWindow, ASettingsFileThatCannotBeWrittenIsSaidNamingIt) {
    // A file where the settings folder should be: nothing can be written
    // there, not even by the superuser.
    std::ofstream(folder_ / "LedEffCfg") << "in the way";
    const std::string failure = "The settings file could not be written:\r\n" + SettingsPath();
    TForm1& form = Start();
    EXPECT_EQ(modal_.BoxTexts(), (std::vector<std::string>{failure, kRateMessage}));
    modal_.ClearLog();
    form.Show();
    ClickAt(*form.SpeedButton5, 5, 5);
    EXPECT_EQ(modal_.BoxTexts(), std::vector<std::string>{failure});

    // Closed while the save runs: no box, which would stay on screen alone.
    modal_.ClearLog();
    modal_.AnswerForm([&](TForm&) {
        QMetaObject::invokeMethod(
            form.Widget(), [&] { form.SpeedButton4->Click(); }, Qt::QueuedConnection);
    });
    form.SpeedButton5->Click();
    EXPECT_EQ(form.Closing, 1);
    EXPECT_TRUE(modal_.BoxTexts().empty());
}

TEST_F(MainWindow, SoundRaisesTheBarsAndTheWatchdogLetsThemFallWhenItStops) {
    WriteSettings();
    TestForm1& form = Start();
    // The falls and the watchdog are driven by hand here.
    form.Timer3->SetEnabled(false);
    form.Timer4->SetEnabled(false);
    SpectrumState& state = *form.State;
    const int H = 336;
    // The peak marks start at the top of the scale, the "0dB" line, and
    // fall to rest.
    EXPECT_EQ(state.PeakTops[0], H - 252);
    for (int tick = 0; tick < 252 / 2; ++tick) {
        form.Timer3Timer(form.Timer3);
    }
    EXPECT_EQ(state.PeakTops[0], H);

    Play(Bin20Tone(), 1);
    EXPECT_EQ(state.BarTops[0], H);  // one block: no transform yet
    Play(Bin20Tone(), 1);
    // Every bar sits on bin 20, where the tone is: about 35 ln(1588.5) - 35
    // = 223 pixels high.
    const double m = UiBandMagnitude(state, 0);
    EXPECT_NEAR(m, 1587.5, 5.0);
    const int top = static_cast<int>(H - (35 * std::log(m + 1) - 35));
    EXPECT_NEAR(top, 113, 1);
    EXPECT_EQ(state.BarTops[0], top);
    EXPECT_EQ(state.BarTops[159], top);
    EXPECT_EQ(state.PeakTops[0], top - 2);
    EXPECT_EQ(state.PeakHold[0], 40);
    const TColor barColour = static_cast<TColor>(state.ConfigBlock.SpecColor);
    EXPECT_EQ(state.BackBuffer->Canvas()->Pixel(2, 200), barColour);

    // The watchdog: five ticks without a block only count; the sixth
    // renders the spectrum of silence.
    form.Timer4Timer(form.Timer4);  // the block above
    for (int tick = 0; tick < 5; ++tick) {
        form.Timer4Timer(form.Timer4);
        EXPECT_EQ(state.NoAudio, 0) << tick;
    }
    form.Timer4Timer(form.Timer4);
    EXPECT_EQ(state.NoAudio, 1);
    EXPECT_EQ(DeviceBandMagnitude(state, 0), 0.0);
    EXPECT_EQ(UiBandMagnitude(state, 0), 0.0);
    // The meter is gone; the bar stays until it falls.
    EXPECT_NE(state.BackBuffer->Canvas()->Pixel(300, 40),
              static_cast<TColor>(state.ConfigBlock.UvLevelColor));
    EXPECT_EQ(state.BarTops[0], top);
    for (int tick = 0; tick < 60; ++tick) {
        form.Timer3Timer(form.Timer3);
    }
    EXPECT_EQ(state.BarTops[0], H);
    form.Timer4Timer(form.Timer4);
    EXPECT_NE(state.BackBuffer->Canvas()->Pixel(2, 200), barColour);

    // The first new block clears it on the next tick.
    Play(Bin20Tone(), 1);
    form.Timer4Timer(form.Timer4);
    EXPECT_EQ(state.NoAudio, 0);
    EXPECT_EQ(state.SilentTicks, 0u);
}

// The fall timer only counts its ticks; each picture first runs those due.
TEST_F(MainWindow, BarsFallByTheTicksDueWhenTheNextPictureIsDrawn) {
    WriteSettings();
    TestForm1& form = Start();
    form.Timer4->SetEnabled(false);
    EXPECT_TRUE(form.Timer3->Enabled());
    EXPECT_TRUE(form.Timer3->Deferred());
    SpectrumState& state = *form.State;
    const int H = 336;
    Play(Bin20Tone(), 2);
    const int top = state.BarTops[0];
    ASSERT_LT(top, H - 100);

    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(40)) {
        ProcessMessages();
    }
    EXPECT_EQ(state.BarTops[0], top);  // nothing falls between pictures
    // A picture of silence: 40 ms are at least 8 ticks of 5 ms, 4 pixels each.
    state.NoAudio = 1;
    form.RenderSpectrum();
    EXPECT_GE(state.BarTops[0], top + 8 * 4);
}

TEST_F(MainWindow, ThePaintBoxShowsTheBackBufferUnlessHidden) {
    WriteSettings();
    TestForm1& form = Start();
    form.Timer3->SetEnabled(false);
    form.Show();
    Play(Bin20Tone(), 2);
    ProcessMessages();
    const ConfigBlock& config = form.State->ConfigBlock;
    QImage shown = form.Widget()->grab().toImage();
    EXPECT_EQ(PixelOf(shown, 0, 200), static_cast<TColor>(config.BorderColor));
    EXPECT_EQ(PixelOf(shown, 3, 200), static_cast<TColor>(config.SpecColor));

    // Hidden: the transform goes on, nothing is drawn or painted.
    form.State->HiddenToTray = 1;
    form.State->BackBuffer->Canvas()->SetPixel(3, 200, clRed);
    form.State->FftRe.fill(0);
    form.RenderSpectrum();
    EXPECT_NE(form.State->FftRe[0], 0.0);
    EXPECT_EQ(form.State->BackBuffer->Canvas()->Pixel(3, 200), clRed);
    form.pb1->Repaint();
    shown = form.Widget()->grab().toImage();
    EXPECT_EQ(PixelOf(shown, 3, 200), ColorToRGB(clBtnFace));
}

// Pictures after the first show only what changed; what the window shows is
// still the whole picture.
TEST_F(MainWindow, TheWindowShowsEveryPictureWhole) {
    WriteSettings();
    TestForm1& form = Start();
    form.Timer4->SetEnabled(false);
    form.Show();
    const TBitmap& picture = *form.State->BackBuffer;
    for (double amplitude : {0.5, 0.1, 0.3, 0.0, 0.05}) {
        SCOPED_TRACE(amplitude);
        Play(Bin20Tone(amplitude), 5);
        ProcessMessages();
        QWidget* window = form.Widget();
        const QImage shown = window->screen()
                                 ->grabWindow(window->winId())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), picture.Image().size());
        // Everything but the buttons in the top right corner.
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const bool underButtons = y < 40 && x >= form.SpeedButton5->Left();
                differing += !underButtons && shown.pixel(x, y) != picture.Image().pixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

TEST_F(MainWindow, AfterCloseLateMessagesAndTicksAreIgnored) {
    WriteSettings();
    TestForm1& form = Start();
    form.Show();
    Connect(form);
    Play(Bin20Tone(), 2);
    // Packets captured but not yet handled when the window closes.
    source_->PushFrames(Bin20Tone());
    PostMessage(form.Handle(), WM_AUDIO_DATA, 0, 0);
    PostMessage(form.Handle(), WM_HID_REPORT, 0, 0);
    ClickAt(*form.SpeedButton4, 5, 5);  // Close
    EXPECT_EQ(form.Closing, 1);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(form.RwHid, nullptr);
    EXPECT_EQ(form.State->Audio, nullptr);
    for (TTimer* timer : {form.Timer1, form.Timer2, form.Timer3, form.Timer4}) {
        EXPECT_FALSE(timer->Enabled());
    }
    const std::uint64_t reports = sim_->ReportCount();
    for (std::uint32_t message : {WM_AUDIO_DATA, WM_HID_REPORT, WM_HID_CLOSED, WM_HID_WRITE_STATUS,
                                  WM_USER + 106u, WM_USER + 109u, WM_TRAY_ICON, WM_TRAY_ICON_ALT}) {
        PostMessage(form.Handle(), message, 0, 0);
    }
    ProcessMessages();
    form.Timer1Timer(form.Timer1);
    form.Timer2Timer(form.Timer2);
    form.Timer3Timer(form.Timer3);
    form.Timer4Timer(form.Timer4);
    form.SpeedButton1Click(form.SpeedButton1);
    form.Start1Click(form.Start1);
    EXPECT_EQ(sim_->ReportCount(), reports);
    EXPECT_EQ(form.Caption().find("(Connected)") != std::string::npos, true);
    EXPECT_TRUE(modal_.Log().empty());
    form.Exit1Click(form.Exit1);  // a second close is harmless
}

}  // namespace
