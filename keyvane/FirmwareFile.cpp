#include "FirmwareFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "RegularFile.h"
#include "ReportFrame.h"

namespace {

// Reads exactly `length` bytes at `offset`; false on an error or an early end.
bool ReadAt(int fd, std::uint8_t* out, std::uint32_t length, off_t offset) {
    std::uint32_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(fd, out + done, length - done, offset + done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<std::uint32_t>(got);
    }
    return true;
}

}  // namespace

std::uint32_t FirmwareHeader::PayloadLength() const {
    return FrameU32(Bytes, 6);
}

int FirmwareCheckText(FirmwareCheck check) {
    switch (check) {
        case FirmwareCheck::CannotOpen:
            return 340;
        case FirmwareCheck::NotFirmware:
            return 341;
        case FirmwareCheck::OtherBootLoader:
            return 342;
        case FirmwareCheck::BadLength:
            return 343;
        case FirmwareCheck::Ok:
            break;
    }
    return 0;
}

FirmwareFile::~FirmwareFile() {
    Close();
}

bool FirmwareFile::Open(const std::string& path) {
    Close();
    fd_ = OpenRegularFile(path);
    return fd_ >= 0;
}

void FirmwareFile::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FirmwareCheck FirmwareFile::Load(std::uint8_t bootLoaderVersion, FirmwareHeader& header,
                                 std::vector<std::uint8_t>& payload, std::uint32_t& fileSize) {
    struct stat info {};
    // A file deleted since it was chosen is gone for the user, even though
    // the open handle could still read it.
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || info.st_nlink == 0) {
        return FirmwareCheck::CannotOpen;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    fileSize = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, UINT32_MAX));
    header = FirmwareHeader{};
    // A file shorter than the header fails the magic or a later test, as the
    // bytes it lacks read as zero.
    const auto headerBytes =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(size, kFirmwareHeaderSize));
    if (!ReadAt(fd_, header.Bytes, headerBytes, 0)) {
        return FirmwareCheck::CannotOpen;
    }
    if (header.Bytes[0] != 0x82 || header.Bytes[1] != 0x81) {
        return FirmwareCheck::NotFirmware;
    }
    if (header.BootLoaderVersion() != bootLoaderVersion) {
        return FirmwareCheck::OtherBootLoader;
    }
    const std::uint32_t length = header.PayloadLength();
    if (length > kFirmwarePayloadLimit || size != kFirmwareHeaderSize + std::uint64_t{length}) {
        return FirmwareCheck::BadLength;
    }
    payload.resize(length);
    if (!ReadAt(fd_, payload.data(), length, kFirmwareHeaderSize)) {
        // Cut short while it was read.
        return FirmwareCheck::BadLength;
    }
    // Grown while it was read: no longer the file that was checked.
    std::uint8_t extra = 0;
    if (::pread(fd_, &extra, 1, kFirmwareHeaderSize + length) != 0) {
        return FirmwareCheck::BadLength;
    }
    return FirmwareCheck::Ok;
}
