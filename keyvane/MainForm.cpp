#include "MainForm.h"

#include "ProtocolCodes.h"
#include "WindowCaptions.h"

TMainForm* MainForm = nullptr;

// The order matters: the style is applied before the window is first shown;
// the language texts are applied after the data are zeroed (a caption depends
// on the hardware description); the editors build their controls after the
// texts are loaded (some of their column captions are looked up); the
// connection poll starts last.
TMainForm::TMainForm(TComponent* Owner) : TForm(Owner) {
    MainForm = this;
    CreateDesignedControls();
    LoadSkin();
    RwHid = new MyRwHid(Handle());
    Closing = 0;
    SetCaption(kDisconnectedCaption);
    Application->SetTitle(kApplicationTitle);
    CenterOnScreen();
    // Every configuration area and editor member starts zeroed by its
    // initialiser in MainForm.h. The scale is the form's, which the designed
    // controls already have: the program scales once, by the screen it is on.
    LogPixelsX = PixelsPerInch();
    LogPixelsY = PixelsPerInch();
    DpiScale = static_cast<float>(LogPixelsX / 96.0);
    AddAreas();
    ListLanguageFiles();
    LoadConsumerKeyNames();
    LoadKeyboardKeyNames();
    InitLayerTabs();
    BuildFnKeyList();
    BuildComboKeyList();
    BuildRepeatKeyList();
    BuildTwoInOneKeyList();
    BuildHoldKeyList();
    InitFLIcons();
    InitMacroEdit();
    InitLockKeyEdit();
    InitWs2812Controls();
    Timer1->SetInterval(1000);
    Timer1->SetEnabled(true);
}

TMainForm::~TMainForm() {
    // A window destroyed without being closed still stops its link threads.
    CloseLink();
    if (MainForm == this) {
        MainForm = nullptr;
    }
}

void TMainForm::Dispatch(TMessage& Message) {
    if (Closing == 0) {
        switch (Message.Msg) {
            case WM_HID_REPORT:
                OnReportReceived(Message);
                return;
            case WM_HID_CLOSED:
                OnDeviceClosed(Message);
                return;
            case WM_HID_WRITE_STATUS:
                OnWriteStatus(Message);
                return;
            default:
                break;
        }
    }
    TForm::Dispatch(Message);
}

// A firmware transfer is never cut: a close asked for while it is written
// waits for it (Button46Click closes the window when it ends). A boot loader
// that Keyvane entered on its own, and that was sent no firmware, is told to
// start the keyboard's firmware first, so that the keyboard still types
// once Keyvane is gone.
void TMainForm::FormCloseQuery(TObject*, bool& CanClose) {
    if (Closing != 0 || RwHid == nullptr) {
        return;
    }
    if (Flashing != 0) {
        CanClose = false;
        CloseWhenFlashed = true;
        Label26->SetCaption(LookupText(702));
        return;
    }
    if (RwHid->GetLinkState() == LINK_BOOT_LOADER && InOwnBootLoader) {
        InOwnBootLoader = false;
        SendCommand(BL_CMD_START_FIRMWARE, 0, 0);
        StartWriterAndWait();
    }
}

// Closing the main window ends the program (the framework's close action).
void TMainForm::FormClose(TObject*, TCloseAction&) {
    Closing = 1;
    // Ticks still queued find no link to poll.
    Timer1->SetEnabled(false);
    CloseLink();
    DeleteTriggerListGrids();
}

void TMainForm::CloseLink() {
    if (RwHid != nullptr) {
        RwHid->StopReader();
        RwHid->StopWriter();
        delete RwHid;
        RwHid = nullptr;
    }
}

void TMainForm::PageControl1Change(TObject*) {
    TTabSheet* page = PageControl1->ActivePage();
    if (page == TabSheet2 || page == TabSheet12) {
        SetHeight(static_cast<int>(740.0 * DpiScale));
    } else if (page == TabSheet1 || page == TabSheet9 || page == TabSheet8 || page == TabSheet10 ||
               page == TabSheet11 || page == TabSheet13) {
        SetHeight(static_cast<int>(530.0 * DpiScale));
    }
}
