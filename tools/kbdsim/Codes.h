#pragma once
// The command and reply codes of the keyboard's three protocols. The
// keyboard and its boot loader reuse numbers with other meanings; the mode
// the device is in decides which table applies.

#include <cstdint>

namespace kbdsim {

// Keyboard configuration protocol, host to keyboard.
namespace kb {
constexpr std::uint8_t GetVersion = 1;
constexpr std::uint8_t ReadHwConfig1 = 4;
constexpr std::uint8_t ReadHwConfig2 = 5;
constexpr std::uint8_t WriteHwConfig = 6;
constexpr std::uint8_t ReadFnLayer = 10;
constexpr std::uint8_t FnLayerData = 11;
constexpr std::uint8_t ReadTrigLayer = 12;
constexpr std::uint8_t TrigLayerData = 13;
constexpr std::uint8_t ReadLayerState = 20;
constexpr std::uint8_t LayerStateData = 21;
constexpr std::uint8_t ReadMacro = 25;
constexpr std::uint8_t MacroData = 26;
constexpr std::uint8_t ReadLockKeys = 27;
constexpr std::uint8_t LockKeyData = 28;
constexpr std::uint8_t ReadLighting = 30;
constexpr std::uint8_t NextEffect = 32;
constexpr std::uint8_t PrevEffect = 33;
constexpr std::uint8_t SetEffect = 34;
constexpr std::uint8_t SetEffectSpeed = 35;
constexpr std::uint8_t SetLedColor = 36;
constexpr std::uint8_t SetIndicator = 37;
constexpr std::uint8_t SetEffectParam = 38;
constexpr std::uint8_t SetPowerOff = 39;
constexpr std::uint8_t WriteWsGroup = 40;
constexpr std::uint8_t WriteIndicatorAction = 41;
constexpr std::uint8_t WriteCustomEffects = 50;
constexpr std::uint8_t ReadPicture = 51;
constexpr std::uint8_t PictureData = 52;
constexpr std::uint8_t EnterBootLoader = 60;
constexpr std::uint8_t ReadBuzzer = 70;
constexpr std::uint8_t WriteBuzzer = 71;

// Keyboard to host.
constexpr std::uint8_t VersionReply = 1;
constexpr std::uint8_t HwConfig1Reply = 2;
constexpr std::uint8_t HwConfig2Reply = 3;
constexpr std::uint8_t LightingReply = 31;
constexpr std::uint8_t BuzzerReply = 70;
}  // namespace kb

// Boot loader protocol.
namespace bl {
constexpr std::uint8_t FwHeader = 1;
constexpr std::uint8_t FwData = 2;
constexpr std::uint8_t GetVersion = 3;
constexpr std::uint8_t StartFirmware = 4;
constexpr std::uint8_t RestoreDefaults = 5;

// Boot loader to host. The host shows the status codes as texts only; their
// meanings here are the boot loader's own (see the README).
constexpr std::uint8_t StatusHeaderAccepted = 1;
constexpr std::uint8_t StatusHeaderRefused = 2;
constexpr std::uint8_t VersionReply = 3;
constexpr std::uint8_t StatusFirmwareWritten = 4;
constexpr std::uint8_t StatusDefaultsRestored = 5;
constexpr std::uint8_t StatusRefused = 6;
constexpr std::uint8_t Progress = 7;
}  // namespace bl

// Music mode (band protocol), on the keyboard's configuration interface.
namespace ms {
constexpr std::uint8_t GetVersion = 0x64;
constexpr std::uint8_t GetBands = 0x65;
constexpr std::uint8_t Previous = 0x66;
constexpr std::uint8_t Next = 0x67;
constexpr std::uint8_t BandLevels = 0x69;
constexpr std::uint8_t GetMode = 0x6A;
constexpr std::uint8_t Start = 0x6B;
}  // namespace ms

}  // namespace kbdsim
