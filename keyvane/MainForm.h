#pragma once
// Keyvane's main window: a page control of eight tabs over the keyboard's
// configuration areas, the device link and its messages, the window style
// and the language texts. The window object also holds every configuration
// area; each editor keeps its members in a section of its own below and its
// code in MainForm<Concern>.cpp.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "AreaFiles.h"
#include "BacklightPicture.h"
#include "BuzzerBlock.h"
#include "FilledAreas.h"
#include "FirmwareFile.h"
#include "FunctionLayer.h"
#include "HwConfigLayout.h"
#include "IndicatorRecord.h"
#include "KeyFunction.h"
#include "LanguageTable.h"
#include "LayerState.h"
#include "LightingBlock.h"
#include "LockKeyTable.h"
#include "MacroGroup.h"
#include "MyListView.h"
#include "MyRwHid.h"
#include "ReplyAssembler.h"
#include "TriggerLayer.h"
#include "UsageNames.h"
#include "WsGroupRecord.h"
#include "vcl/ComCtrls.h"
#include "vcl/Dialogs.h"
#include "vcl/Edit.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/ListView.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win/DeferredCall.h"

class BlockChunker;
class TIniFile;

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
    // The one colour dialog of the window: indicator, WS2812 and picture
    // colours.
    TColorDialog* ColorDialog1 = nullptr;
    // ColorDialog1 opened on Colour; true with the colour chosen in it,
    // false (Colour kept) when cancelled.
    bool PickColour(TColor& Colour);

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

    // ------------------------------------------------ report protocol (MainFormProtocol.cpp)
    // Queues [Code, First, Second] and starts the writer; does not wait.
    void SendCommand(std::uint8_t Code, std::uint8_t First, std::uint8_t Second);
    // Queues a block as chunks (at most one queue batch, 2048 reports: the
    // queue drops the rest); returns the number of chunks built. Does not
    // start the writer.
    int SendChunked(std::uint8_t Code, std::uint16_t Value, const std::uint8_t* Data,
                    std::uint32_t Length);
    // The upload pattern: after queuing, start the writer and pump messages
    // until it has sent everything (replies, link messages and ticks are
    // handled meanwhile).
    void StartWriterAndWait();
    // A block of any length: the send queue is kept fed while the writer
    // drains it, pumping messages, until every chunk is written or the
    // device is lost. True when every chunk was handed to the writer.
    bool SendFed(BlockChunker& Chunks);
    // Hands one received frame to its handler by the link state.
    void DispatchFrame(const std::uint8_t Frame[64]);
    ReplyAssemblers Assemblers;      // one per chunked reply; reset when the device is lost
    std::uint32_t DeviceLosses = 0;  // WM_HID_CLOSED messages handled
    std::uint32_t WriterEnds = 0;    // HID_WRITE_DONE messages handled

    // ------------------------------------------------ transfers of the editors
    // (MainFormTransfers.cpp) A download: Button (if any) goes off and the
    // request [Request, First, Second] goes out for the area of ReplyCode
    // with index First (the layer, group or picture; 0 for the rest). A
    // reply is taken only while a download of it waits: the keyboard's
    // replies nobody asked for never replace what the window holds. The
    // button comes on again once the reply has been taken or dropped, or the
    // device is lost, as the reply cannot come then.
    void StartDownload(TControl* Button, std::uint8_t ReplyCode, std::uint8_t Request,
                       std::uint8_t First, std::uint8_t Second);
    // One report of a chunked reply. Once it completes the block asked for,
    // the block is stored into its area (ReplyArea), the area is filled and
    // its index returned; nothing otherwise. A block that names another
    // layer or group than the one asked for is dropped.
    std::optional<int> TakeReply(std::uint8_t ReplyCode, const std::uint8_t Frame[64]);
    // A reply whose area comes in one report (the buzzer settings): taken,
    // stored and filled only while a download of it waits and only when its
    // chunk holds the whole area; true then.
    bool TakeReport(std::uint8_t ReplyCode, const std::uint8_t Frame[64]);
    // A reply that fills no area (a version): true when a download of it
    // waited, which it ends.
    bool TakeAnswer(std::uint8_t ReplyCode);
    // Ends the downloads waiting for ReplyCode (0: all); their buttons come on.
    void EndDownloads(std::uint8_t ReplyCode);
    // Where the block of a reply goes: the area of ReplyCode with index Index;
    // empty for a reply that fills no area.
    std::span<std::uint8_t> ReplyArea(std::uint8_t ReplyCode, int Index);
    // An upload: Button goes off, Queue puts the reports in the send queue,
    // the writer sends them while messages are pumped, and the button comes
    // on again unless the window is closing by then.
    void Upload(TControl* Button, const std::function<void()>& Queue);
    // Upload of one block as chunks of Code with Value.
    void UploadBlock(TControl* Button, std::uint8_t Code, std::uint16_t Value,
                     const std::uint8_t* Data, std::uint32_t Length);
    struct PendingDownload {
        std::uint8_t ReplyCode;
        std::uint8_t Index;
        TControl* Button;  // null for the reads the window makes on its own
    };
    std::vector<PendingDownload> PendingDownloads;
    // The first download that waits for a reply of ReplyCode; null when none
    // does.
    const PendingDownload* DownloadWaits(std::uint8_t ReplyCode) const;

    // ------------------------------------------------ writes (MainFormTransfers.cpp)
    // Every area a write sends, and whether it holds something of this run:
    // read, loaded or edited by hand (AddAreas registers them all).
    FilledAreas Areas;
    void AddAreas();
    std::span<std::uint8_t> LightingPiece(lighting::Piece Piece);
    // Before every write of an area. Unless the keyboard is connected and
    // its version check has passed on this connection, text 211 and false.
    // An area that holds nothing of this run is written only when the user
    // answers Yes to the question of text 700 (default No).
    bool MayWrite(std::span<const std::uint8_t> Area);
    // The same for a write the window makes on its own: false, silently,
    // wherever MayWrite would refuse or ask.
    bool MayWriteUnasked(std::span<const std::uint8_t> Area);
    // The keyboard is connected and its version check passed on this
    // connection.
    bool KeyboardReady();
    // The same, or the user is told (text 211) and it is false.
    bool RequireReadyKeyboard();

    // ------------------------------------------------ connection and version check
    // (MainFormConnection.cpp)
    void OnKeyboardVersion(const std::uint8_t Frame[64]);
    // The version request is repeated while no reply came, a few times about
    // a second apart; then the device is given up as not answering and
    // looked for again, as after an unplug.
    void VersionTimerTimer(TObject* Sender);
    TTimer* VersionTimer = nullptr;
    std::int32_t VersionRequests = 0;  // sent on this connection
    // The caption of the connection's state: disconnected (or, while it
    // lasts, not answering or failing writes), the keyboard or its boot
    // loader with their versions, or a keyboard whose firmware does not fit.
    void ShowConnectionCaption();
    // What the caption tells besides the link state.
    bool VersionChecked = false;     // the keyboard's versions fit, on this connection
    bool NotAnswering = false;       // the last device gave no version reply
    bool WritesFailing = false;      // from a failed write until one succeeds
    bool MisfitLeftRunning = false;  // a misfitting keyboard kept running its firmware
    // True when the device found is the one a button talks to; otherwise
    // tells the user so (text 211).
    bool RequireLink(LinkState State);
    // The same for the reads that may go to either device.
    bool RequireAnyLink();
    std::uint8_t KeyboardVersion[4] = {};  // code 1, hardware, firmware, boot-loader version
    // Bit 0 unknown hardware, bit 1 boot loader, bit 2 firmware does not fit.
    std::uint8_t CompatFlags = 0;

    // ------------------------------------------------ hardware description (MainFormHardware.cpp)
    void OnHwConfig1Data(const std::uint8_t Frame[64]);
    void OnHwConfig2Data(const std::uint8_t Frame[64]);
    // Keys left off the trigger-layer picture, and off the LED picker and
    // the custom-backlight picture.
    bool IsHiddenTriggerKey(int KeyNumber);
    bool IsHiddenKey(int KeyNumber);
    void Button48Click(TObject* Sender);
    std::array<std::uint8_t, kHwConfigSize> HwConfigImage{};
    std::array<std::uint8_t, kHwConfigSize> PhyCfgBuffer{};  // the description read from a file

    // ------------------------------------------------ boot loader and firmware update
    // (MainFormBootLoader.cpp)
    void OnBootLoaderVersion(const std::uint8_t Frame[64]);
    void OnBootLoaderStatus(const std::uint8_t Frame[64]);    // codes 1, 2, 4, 5, 6
    void OnBootLoaderProgress(const std::uint8_t Frame[64]);  // code 7
    void Button38Click(TObject* Sender);
    void Button44Click(TObject* Sender);
    void Button45Click(TObject* Sender);
    void Button46Click(TObject* Sender);
    void Button47Click(TObject* Sender);
    // A firmware file that failed a check: closed, not flashable, reported.
    void RefuseFirmwareFile(FirmwareCheck Check);
    std::uint8_t BootLoaderVersion[3] = {};  // code 3, hardware, boot-loader version
    bool BootLoaderAnswered = false;         // its version came, on this connection
    // Keyvane sends a misfitting keyboard into its boot loader on its own
    // once a run; when it closes while that boot loader waits, and no
    // firmware was sent to it, it starts the keyboard's firmware again.
    bool BootLoaderSwitchSent = false;
    // From that switch until a keyboard answers or a firmware is sent.
    bool InOwnBootLoader = false;
    bool CloseWhenFlashed = false;  // the window was closed while flashing
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    std::uint8_t Flashing = 0;    // 1 while a firmware upload is written
    ::FirmwareFile FirmwareFile;  // the chosen file, open until it is flashed
    std::uint32_t FirmwareFileSize = 0;
    ::FirmwareHeader FirmwareHeader;
    std::vector<std::uint8_t> FirmwarePayload;  // at most kFirmwarePayloadLimit bytes
    std::uint32_t FlashReportsWritten = 0;      // reports written since flashing began

    // ------------------------------------------------ replies of the editors
    // Called by the keyboard reply dispatch with each report of their code;
    // each runs its own assembler step (Assemblers.For(code)) in its editor's
    // file.
    void OnFunctionLayerData(const std::uint8_t Frame[64]);
    void OnTriggerLayerData(const std::uint8_t Frame[64]);
    void OnLayerStateData(const std::uint8_t Frame[64]);
    void OnMacroGroupData(const std::uint8_t Frame[64]);
    void OnLockKeyData(const std::uint8_t Frame[64]);
    void OnLightingData(const std::uint8_t Frame[64]);
    void OnBacklightPictureData(const std::uint8_t Frame[64]);
    void OnBuzzerData(const std::uint8_t Frame[64]);
    // The editors' key pictures, rebuilt after every complete hardware
    // description.
    void BuildFunctionLayerIcons(int Layer);
    void BuildTriggerKeyPicture(TPanel* Panel);
    void BuildCustomBacklightTab();
    TPanel* Panel10 = nullptr;  // the trigger-layer key picture's panel
    // What replies show. A reply stores its block at once and asks for its
    // view; however many replies one pass of messages handles, each view is
    // refreshed once, at the end of the pass. Nothing is shown once the
    // window is closing.
    DeferredCall ShowAfterReplies(std::function<void()> Show) {
        return DeferredCall([this, Show = std::move(Show)] {
            if (Closing == 0) {
                Show();
            }
        });
    }
    DeferredCall FunctionLayerView =
        ShowAfterReplies([this] { BuildFunctionLayerIcons(CurrentFunctionLayer); });
    DeferredCall TriggerKeyPictureView =
        ShowAfterReplies([this] { BuildTriggerKeyPicture(Panel10); });
    DeferredCall TriggerListsView =
        ShowAfterReplies([this] { RefreshTriggerLists(EditedTriggerLayer()); });
    DeferredCall MacroGroupView =
        ShowAfterReplies([this] { RefreshMacroEdit(ComboBox4->ItemIndex()); });
    DeferredCall LockKeysView = ShowAfterReplies([this] { RefreshLockKeyEdit(); });
    DeferredCall BacklightPictureView = ShowAfterReplies([this] { ShowBacklightPicture(); });

    // ------------------------------------------------ layer state (editors/LayerState.cpp)
    // The eight function-layer images and Button11 on the function-layer tab;
    // ComboBox3, Label3 and Button12 beside the trigger-layer tabs.
    void CreateLayerStateControls();
    void DrawFLIcons();
    void FLIcon0MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToggleFunctionLayer(int Layer);
    void SetTopFunctionLayer(int Layer);
    void ComboBox3Change(TObject* Sender);
    void ShowActiveTriggerLayer();
    void Button11Click(TObject* Sender);  // Button11 and Button12
    void PaintFLIcon(int Layer, TColor Color);
    ::LayerState LayerState{};
    std::array<TImage*, layer_state::kLayers> FLIcons{};  // FLIcon0 .. FLIcon7
    TButton* Button11 = nullptr;
    TComboBox* ComboBox3 = nullptr;
    TLabel* Label3 = nullptr;
    TButton* Button12 = nullptr;

    // ------------------------------------------------ lighting block (editors/Lighting.cpp)
    // Zeroed until the first complete reply, then overwritten whole by each.
    ::LightingBlock LightingBlock{};
    // The switch-LED colour and effect groups on TabSheet10.
    void CreateLightingControls();
    void ShowSwitchLedSettings();
    // Fits the colour and effect controls to the keyboard's switch LEDs;
    // false for a keyboard without them (its custom-picture tab is hidden and
    // not built).
    bool AdaptSwitchLedControls();
    void SwitchLedBarChange(TObject* Sender);  // TrackBar1 .. TrackBar6
    void Button21Click(TObject* Sender);
    void Button22Click(TObject* Sender);
    void Button23Click(TObject* Sender);
    void Button24Click(TObject* Sender);
    void Button25Click(TObject* Sender);
    void Button26Click(TObject* Sender);
    TGroupBox* GroupBox3 = nullptr;  // colour or brightness
    TLabel* Label5 = nullptr;
    TLabel* Label6 = nullptr;
    TLabel* Label7 = nullptr;
    TTrackBar* TrackBar1 = nullptr;  // red or level
    TTrackBar* TrackBar2 = nullptr;  // green
    TTrackBar* TrackBar3 = nullptr;  // blue
    TButton* Button21 = nullptr;
    TGroupBox* GroupBox4 = nullptr;  // effect
    TLabel* Label8 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    TTrackBar* TrackBar4 = nullptr;  // effect number
    TTrackBar* TrackBar5 = nullptr;  // speed
    TTrackBar* TrackBar6 = nullptr;  // parameter
    TButton* Button22 = nullptr;
    TButton* Button23 = nullptr;
    TButton* Button24 = nullptr;
    TButton* Button25 = nullptr;  // previous effect
    TButton* Button26 = nullptr;  // next effect

    // ------------------------------------------------ power-off flags and buzzer
    // (editors/PowerAndBuzzer.cpp)
    void CreatePowerAndBuzzerControls();
    void ShowPowerOffFlags();
    void ShowBuzzerSettings();
    void CheckBox11Click(TObject* Sender);
    void CheckBox12Click(TObject* Sender);  // CheckBox12 .. CheckBox16 by Tag
    void Button49Click(TObject* Sender);
    void Edit_FreqKeyPress(TObject* Sender, char& Key);
    void Edit_FreqExit(TObject* Sender);
    void BuzzerEditChange(TObject* Sender);  // the four edits and the volume
    void Button54Click(TObject* Sender);
    // The range check of one buzzer edit: true when its value is in range;
    // otherwise the edit is set back to its default and the user told.
    bool CheckBuzzerEdit(TEdit* Edit);
    ::BuzzerBlock BuzzerBlock{};
    TGroupBox* GroupBox17 = nullptr;
    TCheckBox* CheckBox11 = nullptr;
    TCheckBox* CheckBox12 = nullptr;
    TCheckBox* CheckBox13 = nullptr;
    TCheckBox* CheckBox14 = nullptr;
    TCheckBox* CheckBox15 = nullptr;
    TCheckBox* CheckBox16 = nullptr;
    TButton* Button49 = nullptr;
    TLabel* Label29 = nullptr;  // volume
    TLabel* Label30 = nullptr;  // frequency
    TLabel* Label31 = nullptr;  // sound time
    TLabel* Label32 = nullptr;  // pause time
    TLabel* Label33 = nullptr;  // buffered key presses
    TEdit* Edit_Freq = nullptr;
    TEdit* Edit_PlayTime = nullptr;
    TEdit* Edit_PauseTime = nullptr;
    TEdit* Edit_BuffCount = nullptr;
    std::array<TEdit*, buzzer::kFieldCount> BuzzerEdits{};  // by Tag
    TTrackBar* tb_BuzzerVolume = nullptr;
    TButton* Button54 = nullptr;

    // ------------------------------------------------ macro editor (editors/Macros.cpp)
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label4 = nullptr;
    TComboBox* ComboBox4 = nullptr;  // the group shown, "0" to "99"
    TButton* Button13 = nullptr;     // download
    TButton* Button14 = nullptr;     // upload
    TButton* Button15 = nullptr;     // save *.MCfg
    TButton* Button16 = nullptr;     // load *.MCfg
    TListView* MacroEdit = nullptr;  // one row per step
    TPopupMenu* MacroEditPopMenu = nullptr;
    TMenuItem* N5 = nullptr;  // clear the step (Tag 0)
    TMenuItem* N6 = nullptr;  // clear the selected steps (Tag 1)
    void RefreshMacroEdit(int Group);
    void ComboBox4Change(TObject* Sender);
    void MacroEditDblClick(TObject* Sender);
    void MacroEditMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void N5Click(TObject* Sender);
    void Button13Click(TObject* Sender);
    void Button14Click(TObject* Sender);
    void Button15Click(TObject* Sender);
    void Button16Click(TObject* Sender);
    std::array<::MacroGroup, kMacroGroupCount> MacroGroup{};
    std::int32_t MacroPopupStep = 0;  // the step the popup menu was opened on

    // ------------------------------------------------ lock-key editor (editors/LockKeys.cpp)
    TGroupBox* GroupBox2 = nullptr;
    TButton* Button17 = nullptr;       // download
    TButton* Button18 = nullptr;       // upload
    TButton* Button19 = nullptr;       // save *.KCfg
    TButton* Button20 = nullptr;       // load *.KCfg
    TListView* LockKeyEdit = nullptr;  // one row per group, a column per key
    TPopupMenu* KeyLockPopMenu = nullptr;
    TMenuItem* N1 = nullptr;  // clear the cell (Tag 0)
    TMenuItem* N2 = nullptr;  // clear the group (Tag 1)
    TMenuItem* N3 = nullptr;  // separator
    TMenuItem* N4 = nullptr;  // clear the selected groups (Tag 2)
    void RefreshLockKeyEdit();
    void LockKeyEditDblClick(TObject* Sender);
    // Keeps a picked keyboard or media key in key Column - 1 of group Row;
    // any other key function changes nothing.
    void StoreLockKey(const std::uint8_t Picked[4], int Column, int Row);
    void LockKeyEditMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y);
    void N1Click(TObject* Sender);
    void Button17Click(TObject* Sender);
    void Button18Click(TObject* Sender);
    void Button19Click(TObject* Sender);
    void Button20Click(TObject* Sender);
    ::LockKeyTable LockKeyTable{};
    struct {
        std::int32_t Column = 0;  // 0 to 8; 0 the group's own column
        std::int32_t Row = 0;
    } LockKeyPopupCell;  // the cell of the last right click on LockKeyEdit

    // ------------------------------------------------ custom colour pictures and effect groups
    // (editors/CustomPictures*.cpp) TabSheet12: the picture chosen in
    // ComboBox10 as a matrix of cells on Panel30, as key images on Panel29
    // and as a preview of one pixel per key; the custom effect group chosen
    // in ComboBox8. Images carry their cell in their Tag (column x 256 + row).
    void CreateCustomPictureTab();
    // Paint one matrix cell or key image; Store also writes the colour into
    // the picture chosen; Grey turns it into the grey that single-colour
    // LEDs show.
    void PaintMatrixCell(TImage* Cell, TColor Colour, bool Store, bool Grey);
    void PaintKeyCell(TImage* Key, TColor Colour, bool Store, bool Grey);
    static void SplitCellTag(int Tag, int& Column, int& Row);
    void ShowBacklightPicture();
    // The group chosen in ComboBox8 to its controls; called after each
    // lighting block.
    void ShowCustomEffectGroup();
    void CustomMatrixIconClick(TObject* Sender);
    void CUstomKbIconClick(TObject* Sender);
    void Button42Click(TObject* Sender);  // random colours
    void Button43Click(TObject* Sender);  // one colour
    void Button41Click(TObject* Sender);  // colours from a BMP file
    void ComboBox10Change(TObject* Sender);
    void Button40Click(TObject* Sender);  // download the picture chosen
    void Button39Click(TObject* Sender);  // upload it
    void ComboBox8Change(TObject* Sender);
    void ComboBox9Change(TObject* Sender);
    void RadioButton24Click(TObject* Sender);  // RadioButton24 .. RadioButton28 by Tag
    void TrackBar7Change(TObject* Sender);
    void Button37Click(TObject* Sender);  // upload the eight groups
    // The picture chosen in ComboBox10, -1 while the list is empty.
    int SelectedPicture();
    // The matrix cell and key image of cell (Column, Row); null where there
    // is none.
    TImage* MatrixCellAt(int Column, int Row);
    TImage* KeyImageAt(int Column, int Row);
    // The fills of the three colouring buttons: each cell of the matrix gets
    // ColourOf(column, row) (none: it keeps its colour) in the preview, its
    // key image and, stored, its matrix cell. FromPreview: the matrix cell
    // takes the colour back from the preview once the key is painted.
    void ColourEveryCell(const std::function<std::optional<TColor>(int Column, int Row)>& ColourOf,
                         bool FromPreview);
    void DeleteCustomPictureImages();
    void EnablePictureButtons();
    TPanel* Panel29 = nullptr;  // the key picture
    TGroupBox* GroupBox13 = nullptr;
    TLabel* Label23 = nullptr;
    TLabel* Label24 = nullptr;
    TComboBox* ComboBox8 = nullptr;  // the effect group, "0" .. "7"
    TComboBox* ComboBox9 = nullptr;  // its picture, "0" .. "99"
    // RadioButton24 .. RadioButton28, by mode.
    std::array<TRadioButton*, custom_effect::kModes> CustomModeButtons{};
    TTrackBar* TrackBar7 = nullptr;  // its speed
    TButton* Button37 = nullptr;
    TGroupBox* GroupBox14 = nullptr;
    TLabel* Label25 = nullptr;
    TComboBox* ComboBox10 = nullptr;  // the picture shown, "0" .. "99"
    TButton* Button40 = nullptr;
    TButton* Button39 = nullptr;
    TButton* Button41 = nullptr;
    TButton* Button42 = nullptr;
    TButton* Button43 = nullptr;
    TPanel* Panel30 = nullptr;  // the matrix and the preview
    std::array<::BacklightPicture, kBacklightPictureCount> BacklightPicture{};
    struct KeyLabel {
        std::string Label;
        std::int32_t KeyNumber = 0;
    };
    std::array<KeyLabel, kKeyTableCells> KeyLabelEntry{};  // cell (c, r) at 6c + r
    struct {
        std::int32_t Columns = 0;
        std::int32_t Rows = 0;
    } CustomBacklightSize;  // of the last build
    TImage* PicturePreview = nullptr;
    std::array<TImage*, kKeyTableCells> CustomKeyImages{};    // at 6c + r
    std::array<TImage*, kKeyTableCells> CustomMatrixCells{};  // at 6c + r
    // ------------------------------------------------ trigger-layer editor
    // (editors/TriggerLayers*.cpp)
    TPageControl* PageControl2 = nullptr;  // the five lists
    TTabSheet* TabSheet3 = nullptr;        // Fn keys
    TTabSheet* TabSheet4 = nullptr;        // combinations
    TTabSheet* TabSheet5 = nullptr;        // repeat clicks
    TTabSheet* TabSheet6 = nullptr;        // two-in-one keys
    TTabSheet* TabSheet7 = nullptr;        // press-and-hold keys
    TLabel* Label1 = nullptr;
    TComboBox* ComboBox1 = nullptr;  // function layer the key picture shows
    TLabel* Label2 = nullptr;
    TComboBox* ComboBox2 = nullptr;  // trigger layer being edited
    TButton* Button6 = nullptr;      // download
    TButton* Button7 = nullptr;      // upload
    TButton* Button8 = nullptr;      // clear
    TButton* Button9 = nullptr;      // load *.TLCfg
    TButton* Button10 = nullptr;     // save *.TLCfg
    void CreateTriggerLayerTab();
    void PageControl2Change(TObject* Sender);
    void ComboBox1Select(TObject* Sender);
    void ComboBox2Select(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);
    void Button9Click(TObject* Sender);
    void Button10Click(TObject* Sender);
    void TLayerKeyListClick(TObject* Sender);
    // Each writes every record of its list of TriggerLayer[Layer] into its
    // grid and forgets the pending key cell.
    void RefreshFnKeyList(int Layer);
    void RefreshComboKeyList(int Layer);
    void RefreshRepeatKeyList(int Layer);
    void RefreshTwoInOneKeyList(int Layer);
    void RefreshHoldKeyList(int Layer);
    void RefreshTriggerLists(int Layer);  // all five
    // Clicks on a list's cells, from its grid.
    void FnKeyListCellClick(TMouseButton Button, int Row, int Column);
    void ComboKeyListCellClick(TMouseButton Button, int Row, int Column);
    void RepeatKeyListCellClick(TMouseButton Button, int Row, int Column);
    void TwoInOneKeyListCellClick(TMouseButton Button, int Row, int Column);
    void HoldKeyListCellClick(TMouseButton Button, int Row, int Column);
    // A cell of a list: row 0 marks none.
    struct TriggerCell {
        std::int32_t Row = 0;
        std::int32_t Column = 0;
    };
    // Per list (in the order of trigger::List): the pending key cell, into
    // which a click on the key picture writes, and the last function cell.
    std::array<std::array<TriggerCell, 2>, trigger::ListCount> TriggerListCursor{};
    std::array<TriggerLayerBytes, kTriggerLayerCount> TriggerLayer{};
    std::int32_t CurrentTriggerSubTab = 0;  // the list a key click writes into
    std::vector<TImage*> TriggerKeyImages;  // the key picture on Panel10, by KeyNumber in Tag
    std::unique_ptr<MyListView> FnKeyListView;
    std::unique_ptr<MyListView> ComboKeyListView;
    std::unique_ptr<MyListView> RepeatKeyListView;
    std::unique_ptr<MyListView> TwoInOneKeyListView;
    std::unique_ptr<MyListView> HoldKeyListView;
    MyListView* TriggerListView(int List);  // null once the grids are gone
    // The trigger layer being edited (ComboBox2), always 0 to 7.
    int EditedTriggerLayer();

    // ------------------------------------------------ indicators and indicator actions
    // (editors/Indicators.cpp)
    // The three indicator records on the switch-LED tab and the three
    // indicator actions on the WS2812 tab, by indicator index (0 CAPS,
    // 1 SCROLL, 2 NUM). Each control's Tag is its indicator index.
    struct IndicatorControls {
        TGroupBox* Group = nullptr;         // GroupBox5 .. GroupBox7
        TPanel* SourcePanel = nullptr;      // keeps the source buttons a group of their own
        TCheckBox* On = nullptr;            // CheckBox1 .. CheckBox3
        TRadioButton* SwitchLed = nullptr;  // RadioButton1, 11, 17
        TRadioButton* Ws2812 = nullptr;     // RadioButton2, 12, 18
        TCheckBox* Follow = nullptr;        // CheckBox4 .. CheckBox6
        std::array<TRadioButton*, indicator::kEffects> Effects{};
        TImage* Swatch = nullptr;    // Image1 .. Image3
        TLabel* LedLabel = nullptr;  // Label11 .. Label13
        TButton* Choose = nullptr;   // Button27, 28, 31
        TButton* Apply = nullptr;    // Button30, 29, 32
    };
    struct IndicatorActionControls {
        TGroupBox* Group = nullptr;  // GroupBox10 .. GroupBox12
        TLabel* LitLabel = nullptr;
        TPanel* Lit = nullptr;  // Panel23, 25, 27: the description of the lit function
        TLabel* DarkLabel = nullptr;
        TPanel* Dark = nullptr;        // Panel24, 26, 28
        TCheckBox* Enabled = nullptr;  // CheckBox8 .. CheckBox10
        TButton* Upload = nullptr;     // Button34 .. Button36
    };
    void CreateIndicatorGroups();        // editors/IndicatorsLayout.cpp
    void CreateIndicatorActionGroups();  // editors/IndicatorsLayout.cpp
    void ShowIndicators();
    void ShowIndicatorLedLabel(int Indicator);
    void ShowIndicatorActions();
    // The LED labels shown so far, again: their prefix is a language text.
    void ReshowIndicatorLedLabels();
    void CheckBox1Click(TObject* Sender);
    void CheckBox4Click(TObject* Sender);
    void CheckBox5Click(TObject* Sender);
    void CheckBox6Click(TObject* Sender);
    void IndicatorModeSelectClick(TObject* Sender);
    void IndicatorEffectClick(TObject* Sender);
    void Image1Click(TObject* Sender);
    void Button27Click(TObject* Sender);
    void Button28Click(TObject* Sender);
    void Button31Click(TObject* Sender);
    // The LED picker for a switch LED, the number picker for a WS2812 LED.
    void ChooseIndicatorLed(int Indicator);
    void Button30Click(TObject* Sender);
    void Button29Click(TObject* Sender);
    void Button32Click(TObject* Sender);
    void CheckBox10Click(TObject* Sender);
    void Panel23MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Panel24MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button34Click(TObject* Sender);
    void ApplyIndicator(int Indicator);
    // Left button: the picker on the function at Offset of the action record;
    // right button: the function cleared.
    void EditIndicatorAction(TObject* Sender, TMouseButton Button, std::size_t Offset);
    void ShowIndicatorActionFunction(TPanel* Panel, int Indicator, std::size_t Offset);
    std::array<IndicatorControls, indicator::kCount> Indicators{};
    std::array<IndicatorActionControls, indicator::kCount> IndicatorActions{};
    std::array<bool, indicator::kCount> IndicatorLedLabelShown{};

    // ------------------------------------------------ WS2812 groups (editors/Ws2812Groups.cpp)
    // The controls show one group's record at a time; they are its working
    // copy until the group is stored (change of group or upload), except
    // the colour slots, which go into the record at once.
    void CreateWs2812Groups();  // editors/Ws2812Layout.cpp
    void ShowWsGroup();
    void FillFreeWsLeds();
    void StoreWsGroup(int Group);
    // Stores and sends a group that may be written unasked
    // (MayWriteUnasked); otherwise does nothing, silently.
    void UploadWsGroup(int Group);
    void WsLBGroupSelClick(TObject* Sender);
    void WsGroupControlChange(TObject* Sender);  // any control of the shown group
    void WsLBLedSelDblClick(TObject* Sender);
    void WsLBGroupLedSelDblClick(TObject* Sender);
    void Button51Click(TObject* Sender);
    void Button50Click(TObject* Sender);
    void WS_ImgClick(TObject* Sender);
    void Button33Click(TObject* Sender);
    // Fills colour slot Slot's image with Colour and draws the slot number
    // on it in the inverted colour.
    void PaintWsColourSlot(int Slot, TColor Colour);
    TGroupBox* GroupBox9 = nullptr;  // LED assignment
    TLabel* Label14 = nullptr;
    TLabel* Label15 = nullptr;
    TLabel* Label16 = nullptr;
    TListBox* WsLBGroupSel = nullptr;     // "0" .. "3"
    TListBox* WsLBGroupLedSel = nullptr;  // the shown group's LEDs, in list order
    TListBox* WsLBLedSel = nullptr;       // free LEDs, ascending
    TButton* Button52 = nullptr;          // "<": one free LED in
    TButton* Button53 = nullptr;          // ">": one LED out
    TButton* Button51 = nullptr;          // ">>": all out
    TButton* Button50 = nullptr;          // "<<": all in
    TGroupBox* GroupBox8 = nullptr;       // group settings
    TCheckBox* CheckBox7 = nullptr;       // enabled
    TRadioButton* RadioButton23 = nullptr;
    TRadioButton* RadioButton19 = nullptr;
    TRadioButton* RadioButton20 = nullptr;
    TRadioButton* RadioButton21 = nullptr;
    TRadioButton* RadioButton22 = nullptr;
    TRadioButton* RadioButton29 = nullptr;
    TRadioButton* RadioButton30 = nullptr;
    TRadioButton* RadioButton31 = nullptr;
    TRadioButton* RadioButton32 = nullptr;
    TRadioButton* RadioButton33 = nullptr;
    TTrackBar* WS_Speed = nullptr;
    TImage* Image4 = nullptr;
    TImage* Image5 = nullptr;
    TImage* Image6 = nullptr;
    TImage* Image7 = nullptr;
    TButton* Button33 = nullptr;            // upload the selected group
    TGroupBox* GroupBox18 = nullptr;        // colour order and brightness
    TRadioButton* RadioButton34 = nullptr;  // GRB
    TRadioButton* RadioButton35 = nullptr;  // RGB
    TTrackBar* WS2812_Brightness = nullptr;
    // The effect buttons by effect number, the colour-slot images by slot.
    std::array<TRadioButton*, wsgroup::kEffects> WsEffectButtons{};
    std::array<TImage*, wsgroup::kColourSlots> WsColourImages{};
    std::uint8_t CurrentWsGroup = 0;  // the group whose record the controls show
    std::array<std::uint8_t, wsgroup::kMaxLeds> WsLedUsedMap{};  // LEDs some group lists

    // ------------------------------------------------ window styles and language texts
    // Skin.ini next to the program: the chosen window style and language.
    static std::string SkinFile();
    // Puts Skin.ini's changes in place; a failure is shown naming the file
    // (texts 223 and 224). False then.
    bool UpdateSkinFile(TIniFile& Skin);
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

    // ------------------------------------------------ the key-function picker
    // Opens the picker modally on the four bytes at Target in the given
    // PickerMode and deletes it after; true when the user chose a function
    // (the picker wrote Target, an edit of the area it lies in). Closed
    // without a choice, Target is as it was.
    bool PickKeyFunction(std::uint8_t* Target, int Mode);

    // ------------------------------------------------ configuration-area files
    // (editors/AreaFileDialogs.cpp)
    // What the save and load buttons of the function-layer, trigger-layer,
    // macro and lock-key tabs run: the file dialog, then the file; a failure
    // shows text 223, 225, 226 or 227 (caption 224), Cancel does nothing.
    // Neither needs a device. LoadAreaFile is true when Area (Kind.Size
    // bytes) was replaced whole: the caller then redraws what it shows.
    // Otherwise Area is as it was.
    void SaveAreaFile(const AreaFileKind& Kind, const std::uint8_t* Area);
    bool LoadAreaFile(const AreaFileKind& Kind, std::uint8_t* Area);

    // ------------------------------------------------ key icons (editors/KeyIcon.cpp)
    // Paints the icon of the key whose KeyNumber is Image's Tag from
    // FunctionLayer[Layer]: the number at the right, slot B's short label in
    // the upper half, slot A's in the lower, both descriptions as its hint
    // (texts 220 and 221). Size the image first. A Tag outside 0..175 or a
    // layer above 7 draws nothing.
    void DrawKeyIcon(TImage* Image, std::uint8_t Layer);

    // ------------------------------------------------ function-layer editor
    // (editors/FunctionLayers.cpp): TabSheet1, less the layer state's FLIcon0..7
    // and Button11.
    TImage* LayerTabImages[kFunctionLayers] = {};  // Img0..Img7, the layer selectors
    TPanel* Panel9 = nullptr;                      // holds the key icons
    TButton* Button1 = nullptr;                    // download the layer shown
    TButton* Button2 = nullptr;                    // upload it
    TButton* Button3 = nullptr;                    // clear it
    TButton* Button4 = nullptr;                    // load a *.FLCfg file into it
    TButton* Button5 = nullptr;                    // save it to a *.FLCfg file
    void Img0DblClick(TObject* Sender);            // a selector's click: show its layer
    void DrawLayerTab(TImage* Image, bool Selected);
    void OnFLIconClick(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    void Button5Click(TObject* Sender);
    // Redraws the icons of one key of the picture (an edit changes no other).
    void RedrawFunctionLayerKey(int Key);
    std::int32_t CurrentFunctionLayer = 0;  // 0..7, the layer the tab shows
    // The key picture: one icon per key of the key table (at most 132).
    std::vector<TImage*> FunctionLayerIcons;
    // The eight layers, all KF_NONE until read from the keyboard or a file.
    std::array<FunctionLayerArea, kFunctionLayers> FunctionLayer{};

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
    void CreateFunctionLayerTab();
    void CreateMacroTab();
    void CreateLockKeyTab();
    // Stops the link's threads and deletes it; nothing once it is gone.
    void CloseLink();
};

// The main window, set as its construction begins.
extern TMainForm* MainForm;
