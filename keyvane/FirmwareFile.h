#pragma once
// A firmware file (*.orv): the 14-byte FirmwareHeader (0x82, 0x81, the
// boot-loader version the firmware is made for at byte 3, the payload length
// at bytes 6 to 9, little-endian) followed by exactly that many payload bytes.
//
// The file is kept open from its choice until it is flashed, and it is read
// and checked whole each time: when it is chosen, and again when it is
// flashed, so a file that was deleted, cut short or replaced in between is
// refused before any of it is sent.

#include <cstdint>
#include <string>
#include <vector>

constexpr std::uint32_t kFirmwareHeaderSize = 14;
// The largest payload the program sends; more does not fit the keyboard.
constexpr std::uint32_t kFirmwarePayloadLimit = 1024002;

struct FirmwareHeader {
    std::uint8_t Bytes[kFirmwareHeaderSize] = {};

    std::uint8_t BootLoaderVersion() const { return Bytes[3]; }
    std::uint32_t PayloadLength() const;
};

enum class FirmwareCheck {
    Ok,
    CannotOpen,       // text 340: cannot be opened or read, or it is gone
    NotFirmware,      // text 341: bytes 0 and 1 are not 0x82 0x81
    OtherBootLoader,  // text 342: made for another boot-loader version
    BadLength,  // text 343: its size is not 14 + the payload length, or the payload is too large
};

// The text id that reports a failed check.
int FirmwareCheckText(FirmwareCheck check);

class FirmwareFile {
public:
    FirmwareFile() = default;
    ~FirmwareFile();
    FirmwareFile(const FirmwareFile&) = delete;
    FirmwareFile& operator=(const FirmwareFile&) = delete;

    // Opens the file for reading, closing any file held before.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads the whole file from its start and checks it, in this order: the
    // magic, the boot-loader version, the length. On Ok, `header` and
    // `payload` hold the file and `fileSize` its size; on a failure they may
    // hold part of it and must not be sent.
    FirmwareCheck Load(std::uint8_t bootLoaderVersion, FirmwareHeader& header,
                       std::vector<std::uint8_t>& payload, std::uint32_t& fileSize);

private:
    int fd_ = -1;
};
