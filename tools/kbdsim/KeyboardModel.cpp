/*
 * Runs the simulated device's protocol. In boot-loader mode each host frame goes to the boot
 * loader. In keyboard mode it passes through the version and mode commands, lighting setters, the
 * music mode and area reads, and finally is tried as a chunked area write. A table of areas pairs
 * each read, reply and write code with a byte size and block count, and AreaBytes maps an area and
 * index onto the bytes of the shared DeviceAreas. Writes are collected by one BlockReceiver per
 * writable table row, and they reach the area only once a whole block has arrived.
 */
#include "KeyboardModel.h"

#include <algorithm>
#include <span>

#include "Codes.h"

namespace kbdsim {
namespace {

// WsGroup, IndicatorAction and CustomEffects are windows into the lighting block, so writing one
// of them changes what a Lighting read returns.
enum class Area {
    HwConfigLow,   // description bytes 0..431, read only
    HwConfigHigh,  // bytes 432..2415, read only
    HwConfig,      // the whole description, write only
    FnLayer,
    TrigLayer,
    LayerState,
    Macro,
    LockKeys,
    Lighting,  // read only; its pieces are written one by one
    WsGroup,
    IndicatorAction,
    CustomEffects,
    Picture,
    Buzzer,
};

struct AreaSpec {
    Area area;
    std::uint8_t readCode;  // 0: cannot be read
    std::uint8_t replyCode;
    std::uint8_t writeCode;  // 0: cannot be written
    std::size_t size;
    int count;  // number of indexed blocks; 1: no index
};

// Receivers are matched to rows by their rank among the rows that have a write code, so receivers_
// follows this table's order. Several areas use one code both for the reply to a read and for a
// write.
constexpr AreaSpec kAreas[] = {
    {Area::HwConfigLow, kb::ReadHwConfig1, kb::HwConfig1Reply, 0, kHwConfigFirstPart, 1},
    {Area::HwConfigHigh, kb::ReadHwConfig2, kb::HwConfig2Reply, 0,
     kHwConfigSize - kHwConfigFirstPart, 1},
    {Area::HwConfig, 0, 0, kb::WriteHwConfig, kHwConfigSize, 1},
    {Area::FnLayer, kb::ReadFnLayer, kb::FnLayerData, kb::FnLayerData, kFnLayerSize, kLayers},
    {Area::TrigLayer, kb::ReadTrigLayer, kb::TrigLayerData, kb::TrigLayerData, kTrigLayerSize,
     kLayers},
    {Area::LayerState, kb::ReadLayerState, kb::LayerStateData, kb::LayerStateData, kLayerStateSize,
     1},
    {Area::Macro, kb::ReadMacro, kb::MacroData, kb::MacroData, kMacroSize, kMacroGroups},
    {Area::LockKeys, kb::ReadLockKeys, kb::LockKeyData, kb::LockKeyData, kLockKeySize, 1},
    {Area::Lighting, kb::ReadLighting, kb::LightingReply, 0, kLightingSize, 1},
    {Area::WsGroup, 0, 0, kb::WriteWsGroup, light::WsGroupSize, light::WsGroupCount},
    {Area::IndicatorAction, 0, 0, kb::WriteIndicatorAction, light::IndicatorActionSize, 3},
    {Area::CustomEffects, 0, 0, kb::WriteCustomEffects,
     light::CustomGroupSize* light::CustomEffects, 1},
    {Area::Picture, kb::ReadPicture, kb::PictureData, kb::PictureData, kPictureSize, kPictures},
    {Area::Buzzer, kb::ReadBuzzer, kb::BuzzerReply, kb::WriteBuzzer, kBuzzerSize, 1},
};

// The area a keyboard read with this code asks for; null for no read.
const AreaSpec* ReadSpecOf(std::uint8_t code) {
    // The first match wins; rows whose read code is 0 are skipped, so a frame with code byte 0
    // never counts as a read.
    for (const AreaSpec& spec : kAreas) {
        if (spec.readCode != 0 && spec.readCode == code) {
            return &spec;
        }
    }
    return nullptr;
}

// Callers keep i below the area's count, and unindexed areas ignore it. For example, WsGroup 2 is
// lighting bytes 118 + 54 * 2 = 226 to 279.
std::span<std::uint8_t> AreaBytes(DeviceAreas& a, Area area, int i) {
    const auto at = static_cast<std::size_t>(i);
    switch (area) {
        case Area::HwConfigLow:
            return std::span(a.hwConfig).first(kHwConfigFirstPart);
        case Area::HwConfigHigh:
            return std::span(a.hwConfig).subspan(kHwConfigFirstPart);
        case Area::HwConfig:
            return a.hwConfig;
        case Area::FnLayer:
            return a.fnLayers[at];
        case Area::TrigLayer:
            return a.trigLayers[at];
        case Area::LayerState:
            return a.layerState;
        case Area::Macro:
            return a.macros[at];
        case Area::LockKeys:
            return a.lockKeys;
        case Area::Lighting:
            return a.lighting;
        case Area::WsGroup:
            return std::span(a.lighting)
                .subspan(light::WsGroups + light::WsGroupSize * at, light::WsGroupSize);
        case Area::IndicatorAction:
            return std::span(a.lighting)
                .subspan(light::IndicatorActions + light::IndicatorActionSize * at,
                         light::IndicatorActionSize);
        case Area::CustomEffects:
            return std::span(a.lighting)
                .subspan(light::CustomGroups, light::CustomGroupSize * light::CustomEffects);
        case Area::Picture:
            return a.pictures[at];
        case Area::Buzzer:
            return a.buzzer;
    }
    // Reached only for a value outside the enumeration, and yields an empty span.
    return {};
}

// Counted at compile time so that the assertion below ties kWritableAreas, and with it the size of
// receivers_, to the number of table rows with a write code.
constexpr int WritableAreas() {
    int n = 0;
    for (const AreaSpec& spec : kAreas) {
        n += spec.writeCode != 0 ? 1 : 0;
    }
    return n;
}
static_assert(WritableAreas() == KeyboardModel::kWritableAreas);

}  // namespace

KeyboardModel::KeyboardModel(const ModelConfig& config)
    : mode_(config.startMode), versions_(config.versions), music_(config.music) {
    // The description is stored before the factory defaults are set, so that the defaults are
    // built for this keyboard's description.
    areas_.hwConfig = config.hwConfig;
    SetFactoryDefaults(areas_);
}

void KeyboardModel::SetMode(Mode mode) {
    // Every mode change counts as a reconnect: half-received blocks are dropped and the boot
    // loader is told to reconnect.
    mode_ = mode;
    Reconnect();
}

void KeyboardModel::Reconnect() {
    for (BlockReceiver& r : receivers_) {
        r.Reset();
    }
    bootLoader_.Reconnect();
}

void KeyboardModel::Handle(const Frame& in, double seconds, std::vector<Frame>& replies) {
    if (mode_ == Mode::BootLoader) {
        HandleBootLoader(in, replies);
    } else {
        HandleKeyboard(in, seconds, replies);
    }
}

void KeyboardModel::HandleBootLoader(const Frame& in, std::vector<Frame>& replies) {
    switch (bootLoader_.Handle(in, versions_, replies)) {
        case BootLoader::Action::StartFirmware:
            // Going through SetMode resets the receivers on the way back to keyboard mode as well.
            SetMode(Mode::Keyboard);
            break;
        case BootLoader::Action::RestoreDefaults:
            // The device stays in boot-loader mode after restoring defaults.
            SetFactoryDefaults(areas_);
            break;
        case BootLoader::Action::None:
            break;
    }
}

void KeyboardModel::HandleKeyboard(const Frame& in, double seconds, std::vector<Frame>& replies) {
    switch (in[0]) {
        case kb::GetVersion:
            // The reply carries the hardware, firmware and boot-loader versions in bytes 1 to 3.
            replies.push_back(ShortFrame(kb::VersionReply, versions_.hardware, versions_.firmware,
                                         versions_.bootLoader));
            return;
        case kb::EnterBootLoader:
            SetMode(Mode::BootLoader);
            return;
        default:
            break;
    }
    // Handlers are tried in order, and || stops at the first that claims the frame, so a code
    // taken by a setter never reaches music, read or write handling. HandleWrite's result is
    // ignored, so a frame that no handler claims simply gets no answer.
    if (HandleSetter(in) || music_.Handle(in, seconds, versions_, replies) ||
        HandleRead(in, replies)) {
        return;
    }
    HandleWrite(in);
}

int KeyboardModel::ReadBlockCount(std::uint8_t readCode) {
    const AreaSpec* spec = ReadSpecOf(readCode);
    return spec != nullptr ? spec->count : 0;
}

bool KeyboardModel::HandleRead(const Frame& in, std::vector<Frame>& replies) {
    const AreaSpec* spec = ReadSpecOf(in[0]);
    if (spec == nullptr) {
        return false;
    }
    // Only indexed areas take their index from byte 1. An index out of range, such as picture 100,
    // still counts as handled but sends nothing.
    const int index = spec->count > 1 ? in[1] : 0;
    if (index < spec->count) {
        // The index goes into every chunk's value field: function layer 3 answers with 26 frames
        // of value 3.
        AppendBlock(spec->replyCode, static_cast<std::uint16_t>(index),
                    AreaBytes(areas_, spec->area, index), replies);
    }
    return true;
}

bool KeyboardModel::HandleWrite(const Frame& in) {
    // receiver counts only writable rows, so it stays in step with receivers_ wherever the
    // matching row sits in the table.
    int receiver = 0;
    for (const AreaSpec& spec : kAreas) {
        if (spec.writeCode == 0) {
            continue;
        }
        BlockReceiver& r = receivers_[static_cast<std::size_t>(receiver++)];
        if (spec.writeCode != in[0]) {
            continue;
        }
        const Chunk chunk = ReadChunk(in);
        // Areas without an index take any value; indexed ones refuse a value
        // past their count before a byte is kept.
        if (spec.count > 1 && chunk.value >= spec.count) {
            return true;
        }
        // Add reports a complete block; only then is the block copied, at the index the receiver
        // holds for it, so a partial write never alters the area.
        if (r.Add(chunk, spec.size)) {
            const int index = spec.count > 1 ? r.Value() : 0;
            const auto target = AreaBytes(areas_, spec.area, index);
            std::copy_n(r.Block(), spec.size, target.begin());
        }
        return true;
    }
    return false;
}

bool KeyboardModel::HandleSetter(const Frame& in) {
    auto& l = areas_.lighting;
    // effects is never below 8, so the modulo is always defined. With 15 built-in effects there
    // are 23 in all, and NextEffect from 22 wraps to 0.
    const int effects = l[light::EffectCount] + light::CustomEffects;
    const int current = l[light::CurrentEffect];
    switch (in[0]) {
        case kb::NextEffect:
            l[light::CurrentEffect] = static_cast<std::uint8_t>((current + 1) % effects);
            return true;
        case kb::PrevEffect:
            // Adding effects before subtracting keeps the value non-negative: from 0 with 23
            // effects it gives 22.
            l[light::CurrentEffect] = static_cast<std::uint8_t>((current + effects - 1) % effects);
            return true;
        case kb::SetEffect:
            // An effect number out of range changes nothing, but the frame still counts as
            // handled.
            if (in[1] < effects) {
                l[light::CurrentEffect] = in[1];
            }
            return true;
        case kb::SetEffectSpeed:
            // The speed belongs to the effect that runs: a built-in one, or one of
            // the custom effect groups that follow them.
            if (in[1] >= 1 && in[1] <= 64) {
                // Built-in effect 4 stores its speed at bytes 6 + 2 * 4 = 14 and 15, and custom
                // effect 17 (group 2) at 78 + 5 * 2 + 3 = 91 and 92; any higher effect number
                // changes nothing.
                if (current < light::BuiltInEffects) {
                    PutU16(&l[light::Speeds + 2 * static_cast<std::size_t>(current)], in[1]);
                } else if (current < light::BuiltInEffects + light::CustomEffects) {
                    const auto group = static_cast<std::size_t>(current - light::BuiltInEffects);
                    PutU16(&l[light::CustomGroups + light::CustomGroupSize * group + 3], in[1]);
                }
            }
            return true;
        case kb::SetEffectParam:
            // Parameters 1 to 24 apply to built-in effects only, because the custom effects have
            // no parameter byte.
            if (in[1] >= 1 && in[1] <= 24 && current < light::BuiltInEffects) {
                l[light::Params + static_cast<std::size_t>(current)] = in[1];
            }
            return true;
        case kb::SetLedColor:
            // Frame bytes 1 to 3 become red, green and blue.
            std::copy_n(&in[1], 3, &l[light::Colour]);
            return true;
        case kb::SetIndicator:
            if (in[1] < light::Indicators3) {
                // Indicator i takes frame bytes 2 to 10 into lighting bytes 51 + 9 * i, so
                // indicator 2 fills 69 to 77, just before the custom groups at 78.
                std::copy_n(&in[2], light::IndicatorSize,
                            &l[light::Indicators + light::IndicatorSize * in[1]]);
            }
            return true;
        case kb::SetPowerOff:
            // The power-off byte is stored as sent, without a range check.
            l[light::PowerOff] = in[1];
            return true;
        default:
            // Any other code is passed on to the music mode, then to reads and writes.
            return false;
    }
}

}  // namespace kbdsim
