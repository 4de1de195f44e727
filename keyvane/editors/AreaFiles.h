#pragma once
// Files that hold one configuration area: a 16-bit little-endian magic
// number naming the kind, then the area byte for byte as the keyboard takes
// it. Bytes after the area are ignored when reading. The editors that keep
// files (function layers, trigger layers, macro groups, lock keys) and the
// system tab's hardware description use this one reader and writer, so a
// file is never half taken and a failed save never costs the old file.
//
// The plain functions here need no window. The dialogs and the messages
// around them are TMainForm::SaveAreaFile and TMainForm::LoadAreaFile
// (AreaFileDialogs.cpp).

#include <cstdint>
#include <string>

struct AreaFileKind {
    std::uint16_t Magic;
    std::uint32_t Size;      // bytes of the area after the magic
    const char* FilterName;  // first filter of the file dialogs
    const char* Extension;   // without the dot; the dialogs' default extension
};

// clang-format off
inline constexpr AreaFileKind kFunctionLayerFile {0x8610, 1408, "FuncLayerData(*.FLCfg)",   "FLCfg"};
inline constexpr AreaFileKind kTriggerLayerFile  {0x8611, 2832, "TrigLayerData(*.TLCfg)",   "TLCfg"};
inline constexpr AreaFileKind kMacroGroupFile    {0x8612, 2048, "MacroData(*.MCfg)",        "MCfg"};
inline constexpr AreaFileKind kLockKeyFile       {0x8613, 1024, "KeyLockData(*.KCfg)",      "KCfg"};
inline constexpr AreaFileKind kHwConfigFile      {0x8604, 2416, "PhyConfigFiles(*.PhyCfg)", "PhyCfg"};
// clang-format on

enum class AreaFileResult {
    Ok,
    CannotCreate,  // save: no file could be written; an old file is as it was
    CannotOpen,    // load: missing, unreadable, or not a regular file
    WrongMagic,    // load: shorter than 2 bytes or another kind's magic
    TooShort,      // load: fewer bytes than the area after the magic
};

// The message that reports a failed save or load (caption text 224).
int AreaFileText(AreaFileResult result);

// The file dialogs' filter: the kind's pair, then all files
// ("FuncLayerData(*.FLCfg)|*.FLCfg|All file(*.*)|*.*").
std::string AreaFileFilter(const AreaFileKind& kind);

// Writes the magic and kind.Size bytes of `area` to a new file beside `path`
// and renames it over `path` once every byte and the close succeeded.
AreaFileResult WriteAreaFile(const std::string& path, const AreaFileKind& kind,
                             const std::uint8_t* area);

// Reads the whole area into a buffer first; `area` (kind.Size bytes) is
// written only when the result is Ok. Only regular files are opened, so a
// FIFO or a device cannot block the caller.
AreaFileResult ReadAreaFile(const std::string& path, const AreaFileKind& kind, std::uint8_t* area);
