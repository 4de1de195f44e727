// The shapes of every editor's transfer: a download that waits for its
// reply, and a write, which goes out only to a keyboard that passed its
// version check and, for an area that holds nothing of this run, only when
// the user says so.
#include <algorithm>
#include <cstring>

#include "MainForm.h"
#include "ProtocolCodes.h"
#include "ReportFrame.h"
#include "vcl/Dialogs.h"

namespace {

// Text 700 asks before an area that nobody read, loaded or edited is written.
constexpr int kUnfilledWriteQuestion = 700;

}  // namespace

void TMainForm::StartDownload(TControl* Button, std::uint8_t ReplyCode, std::uint8_t Request,
                              std::uint8_t First, std::uint8_t Second) {
    if (Button != nullptr) {
        Button->SetEnabled(false);
    }
    PendingDownloads.push_back({ReplyCode, First, Button});
    SendCommand(Request, First, Second);
}

std::optional<int> TMainForm::TakeReply(std::uint8_t ReplyCode, const std::uint8_t Frame[64]) {
    const PendingDownload* waiting = DownloadWaits(ReplyCode);
    if (waiting == nullptr) {
        return std::nullopt;  // nobody asked for it: dropped without a word
    }
    const int asked = waiting->Index;
    ReplyAssembler& assembler = Assemblers.For(ReplyCode);
    const bool complete = assembler.Step(Frame);
    if (!complete && !assembler.Dropped()) {
        return std::nullopt;  // more to come
    }
    EndDownloads(ReplyCode);
    // A block that names another layer or group than the one asked for
    // would replace one the user may have edited.
    if (!complete || (assembler.Info().IndexCount != 0 && assembler.Index() != asked)) {
        return std::nullopt;
    }
    const std::span<std::uint8_t> area = ReplyArea(ReplyCode, asked);
    std::memcpy(area.data(), assembler.Block(), area.size());
    Areas.Fill(area);
    return asked;
}

bool TMainForm::TakeReport(std::uint8_t ReplyCode, const std::uint8_t Frame[64]) {
    const std::span<std::uint8_t> area = ReplyArea(ReplyCode, 0);
    // Not the whole area: not the reply, and the download waits on.
    if (ChunkLength(Frame) != area.size() || !TakeAnswer(ReplyCode)) {
        return false;
    }
    std::memcpy(area.data(), ChunkData(Frame), area.size());
    Areas.Fill(area);
    return true;
}

bool TMainForm::TakeAnswer(std::uint8_t ReplyCode) {
    const bool waiting = DownloadWaits(ReplyCode) != nullptr;
    if (waiting) {
        EndDownloads(ReplyCode);
    }
    return waiting;
}

const TMainForm::PendingDownload* TMainForm::DownloadWaits(std::uint8_t ReplyCode) const {
    const auto waiting =
        std::find_if(PendingDownloads.begin(), PendingDownloads.end(),
                     [ReplyCode](const PendingDownload& d) { return d.ReplyCode == ReplyCode; });
    return waiting != PendingDownloads.end() ? &*waiting : nullptr;
}

void TMainForm::EndDownloads(std::uint8_t ReplyCode) {
    // Enabling a button runs no handler, so the list cannot change meanwhile.
    auto waiting = [ReplyCode](const PendingDownload& d) {
        return ReplyCode == 0 || d.ReplyCode == ReplyCode;
    };
    for (const PendingDownload& download : PendingDownloads) {
        if (waiting(download) && download.Button != nullptr) {
            download.Button->SetEnabled(true);
        }
    }
    std::erase_if(PendingDownloads, waiting);
}

std::span<std::uint8_t> TMainForm::ReplyArea(std::uint8_t ReplyCode, int Index) {
    const auto at = static_cast<std::size_t>(Index);
    switch (ReplyCode) {
        case CMD_HW_CONFIG1_DATA:
            return std::span(HwConfigImage).first(kHwConfigPart1Size);
        case CMD_HW_CONFIG2_DATA:
            return std::span(HwConfigImage).subspan(kHwConfigPart1Size, kHwConfigPart2Size);
        case CMD_FN_LAYER_DATA:
            return FunctionLayer.at(at);
        case CMD_TRIG_LAYER_DATA:
            return TriggerLayer.at(at);
        case CMD_LAYER_STATE_DATA:
            return LayerState;
        case CMD_MACRO_DATA:
            return MacroGroup.at(at);
        case CMD_LOCK_KEY_DATA:
            return LockKeyTable;
        case CMD_LIGHTING_DATA:
            return LightingBlock;
        case CMD_PICTURE_DATA:
            return BacklightPicture.at(at);
        case CMD_BUZZER_DATA:
            return BuzzerBlock;
        default:
            return {};
    }
}

// ------------------------------------------------------------ writes

void TMainForm::AddAreas() {
    for (auto& area : FunctionLayer) {
        Areas.Add(area);
    }
    for (auto& area : TriggerLayer) {
        Areas.Add(area);
    }
    for (auto& area : MacroGroup) {
        Areas.Add(area);
    }
    for (auto& area : BacklightPicture) {
        Areas.Add(area);
    }
    Areas.Add(LayerState);
    Areas.Add(LockKeyTable);
    Areas.Add(BuzzerBlock);
    for (const lighting::Piece piece :
         {lighting::kEffectPiece, lighting::kColourPiece, lighting::kSpeedPiece,
          lighting::kParameterPiece, lighting::kCustomEffectsPiece, lighting::kPowerOffPiece}) {
        Areas.Add(LightingPiece(piece));
    }
    for (int i = 0; i < indicator::kCount; ++i) {
        Areas.Add(LightingPiece(lighting::IndicatorPiece(i)));
        Areas.Add(LightingPiece(lighting::IndicatorActionPiece(i)));
    }
    for (int g = 0; g < lighting::kWsGroupCount; ++g) {
        Areas.Add(LightingPiece(lighting::WsGroupPiece(g)));
    }
}

std::span<std::uint8_t> TMainForm::LightingPiece(lighting::Piece Piece) {
    return std::span(LightingBlock).subspan(Piece.Offset, Piece.Size);
}

bool TMainForm::KeyboardReady() {
    return RwHid != nullptr && RwHid->GetLinkState() == LINK_KEYBOARD && VersionChecked;
}

bool TMainForm::RequireReadyKeyboard() {
    if (KeyboardReady()) {
        return true;
    }
    ShowMessage(LookupText(211));
    return false;
}

bool TMainForm::MayWrite(std::span<const std::uint8_t> Area) {
    if (!RequireReadyKeyboard()) {
        return false;
    }
    if (Areas.Filled(Area)) {
        return true;
    }
    return MessageBox(LookupText(kUnfilledWriteQuestion), "Warning",
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool TMainForm::MayWriteUnasked(std::span<const std::uint8_t> Area) {
    return KeyboardReady() && Areas.Filled(Area);
}

void TMainForm::Upload(TControl* Button, const std::function<void()>& Queue) {
    Button->SetEnabled(false);
    Queue();
    StartWriterAndWait();
    // Closing the window inside the pump has begun to take it apart.
    if (Closing == 0) {
        Button->SetEnabled(true);
    }
}

void TMainForm::UploadBlock(TControl* Button, std::uint8_t Code, std::uint16_t Value,
                            const std::uint8_t* Data, std::uint32_t Length) {
    Upload(Button, [&] { SendChunked(Code, Value, Data, Length); });
}
