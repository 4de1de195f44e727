#pragma once
// The application's title and the main window's titles while connecting. Versions are shown as
// their high and low four bits: the byte 0x12 reads 1.2, the byte 4 reads 0.4.

#include <cstdint>
#include <string>

inline constexpr const char* kApplicationTitle = "Q7-ORV KeyBoard Config Tools V1.1";
inline constexpr const char* kDisconnectedCaption = "Q7-ORV KeyBoard Config Tools V1.1(Disconnect)";
inline constexpr const char* kKeyboardConnectedCaption =
    "Q7-ORV KeyBoard Config Tools V1.1(KeyBoard Connected)";
inline constexpr const char* kBootLoaderConnectedCaption =
    "Q7-ORV KeyBoard Config Tools V1.1(BootLoader Connected)";

// "   <Name>:<high>.<low>", as it follows the connected captions.
std::string VersionCaptionPiece(const char* name, std::uint8_t version);
// The application's title with a state in brackets, as the captions above
// have it: "<title>(<state>)".
std::string StateCaption(const std::string& state);
