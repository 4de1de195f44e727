#pragma once
// Glowvane's main window, TForm1: one borderless window that shows the
// spectrum of what the computer plays and streams band levels to the
// keyboard. The window object holds the program's whole state record; its
// code is split by concern:
//   Form1.cpp            start-up, message map, no-audio watchdog, settings, close
//   Form1Layout.cpp      the design: size, buttons, timers, menus
//   Form1Connection.cpp  keyboard connection and band protocol
//   Form1Drawing.cpp     transform and picture, fall of the bars, paint
//   Form1Window.cpp      notification-area icon, hide and restore, window drag

#include <cstdint>
#include <memory>
#include <string>

#include "IncrementalDisplay.h"
#include "MyAudio.h"
#include "MyRwHid.h"
#include "WindowState.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"

// The base of every caption of the window.
inline constexpr const char* AppTitle = "Q7-ORV Music Spectrum V1.0 Beta";

// Callback message of the notification-area icon, lParam the mouse message;
// the second one is routed to the same handler, which ignores it.
constexpr std::uint32_t WM_TRAY_ICON = WM_USER + 210;      // 1234
constexpr std::uint32_t WM_TRAY_ICON_ALT = WM_USER + 211;  // 1235

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    void Dispatch(TMessage& Message) override;

    // ------------------------------------------------ designed controls
    TPaintBox* pb1 = nullptr;              // the whole client area: shows BackBuffer
    TSpeedButton* SpeedButton1 = nullptr;  // "Previous"
    TSpeedButton* SpeedButton2 = nullptr;  // "Next"
    TSpeedButton* SpeedButton3 = nullptr;  // "Min To TrayIcon"
    TSpeedButton* SpeedButton4 = nullptr;  // "Close"
    TSpeedButton* SpeedButton5 = nullptr;  // "Config"
    TTimer* Timer1 = nullptr;              // connection poll, 1000 ms
    TTimer* Timer2 = nullptr;              // band report, 50 ms once streaming
    TTimer* Timer3 = nullptr;              // fall of bars and peak marks
    TTimer* Timer4 = nullptr;              // no-audio watchdog, 50 ms
    TPopupMenu* PopMenu1 = nullptr;        // menu of the notification-area icon
    TMenuItem* N1 = nullptr;               // "Previous"
    TMenuItem* N2 = nullptr;               // "Next"
    TMenuItem* ShowWindow1 = nullptr;
    TMenuItem* Stop1 = nullptr;  // separator
    TMenuItem* Stop2 = nullptr;  // "Stop"
    TMenuItem* Start1 = nullptr;
    TMenuItem* N3 = nullptr;  // separator
    TMenuItem* Exit1 = nullptr;
    TPopupMenu* PopMenu2 = nullptr;  // never shown
    TMenuItem* Config1 = nullptr;
    TMenuItem* Select1 = nullptr;
    TMenuItem* SaveConfig1 = nullptr;

    // ------------------------------------------------ start-up and main window
    void FormCreate(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Timer4Timer(TObject* Sender);
    void SpeedButton4Click(TObject* Sender);
    void SpeedButton5Click(TObject* Sender);
    void Config1Click(TObject* Sender);
    void Exit1Click(TObject* Sender);

    // ------------------------------------------------ notification-area icon and window drag
    void AddTrayIcon(bool Add);
    void SpeedButton3Click(TObject* Sender);
    void ShowWindow1Click(TObject* Sender);
    void OnTrayIcon(TMessage& Message);
    void pb1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void pb1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void pb1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    // ------------------------------------------------ keyboard connection and band protocol
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void OnReportReceived(TMessage& Message);
    void OnVersionReply(const std::uint8_t* Frame);
    void OnDeviceClosed(TMessage& Message);
    void SpeedButton1Click(TObject* Sender);
    void SpeedButton2Click(TObject* Sender);
    void Start1Click(TObject* Sender);
    void Stop2Click(TObject* Sender);

    // ------------------------------------------------ samples, transform and picture
    void OnAudioData(TMessage& Message);
    void RenderSpectrum();
    void Timer3Timer(TObject* Sender);
    // The fall ticks that Timer3 counted since the last picture. Whatever
    // changes the fall steps in ConfigBlock runs them first, so that the
    // ticks before the change fall by the steps of their time.
    void RunDueFalls();
    void pb1Paint(TObject* Sender);

    // ------------------------------------------------ settings file
    void LoadConfig();
    void SaveConfig();
    void WriteIniInteger(const std::string& Section, const std::string& Key, std::int32_t Value);

    std::uint8_t Closing = 0;  // 1 from FormClose on: late messages and ticks are ignored
    // The program's state, zeroed at construction; it lives as long as the
    // window, so nothing handled late can reach freed buffers.
    std::unique_ptr<SpectrumState> State;
    std::uint32_t AccumulatedBytes = 0;  // fill of State->SampleAccumulator
    std::unique_ptr<MyRwHid> RwHid;      // the device link, from construction to FormClose

private:
    void ShowSettingsWriteFailure();
    void CreateDesignedControls();
    // Width and button row by the screen's scale.
    void LayOut();
    void SendFrame(const std::uint8_t* Frame);
    void SendCommand(std::uint8_t Code);

    std::unique_ptr<MyAudio> audio_;               // State->Audio, from FormCreate to FormClose
    std::unique_ptr<TBitmap> backBuffer_;          // State->BackBuffer, from a successful start
    std::unique_ptr<IncrementalDisplay> picture_;  // draws into it
    // The window follows the mouse itself where the window manager offers
    // no move: the point of pb1 where the left button went down.
    bool dragging_ = false;
    TPoint dragFrom_;
};

// The main window, set as its construction begins.
extern TForm1* Form1;
