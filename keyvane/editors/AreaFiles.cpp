/*
 * Reads and writes area files. WriteAreaFile builds the magic and the area in one buffer and hands
 * it whole to WriteFileAtomically. ReadAreaFile reads at most magic plus area into its own buffer
 * and copies out only after the magic and length checks pass. AreaFileText maps each failure to
 * its message number.
 */
#include "AreaFiles.h"

#include <unistd.h>

#include <cstring>
#include <vector>

#include "RegularFile.h"

namespace {

constexpr std::size_t kMagicSize = 2;

}  // namespace

int AreaFileText(AreaFileResult result) {
    switch (result) {
        case AreaFileResult::CannotCreate:
            return 223;
        case AreaFileResult::CannotOpen:
            return 225;
        case AreaFileResult::WrongMagic:
            return 226;
        case AreaFileResult::TooShort:
            return 227;
        case AreaFileResult::Ok:
            break;
    }
    // Ok reports nothing, so it maps to 0.
    return 0;
}

std::string AreaFileFilter(const AreaFileKind& kind) {
    return std::string(kind.FilterName) + "|*." + kind.Extension + "|All file(*.*)|*.*";
}

AreaFileResult WriteAreaFile(const std::string& path, const AreaFileKind& kind,
                             const std::uint8_t* area) {
    std::vector<std::uint8_t> bytes(kMagicSize + kind.Size);
    bytes[0] = static_cast<std::uint8_t>(kind.Magic & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(kind.Magic >> 8);
    std::memcpy(bytes.data() + kMagicSize, area, kind.Size);

    if (!WriteFileAtomically(path, bytes.data(), bytes.size())) {
        return AreaFileResult::CannotCreate;
    }
    return AreaFileResult::Ok;
}

AreaFileResult ReadAreaFile(const std::string& path, const AreaFileKind& kind, std::uint8_t* area) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        return AreaFileResult::CannotOpen;
    }
    std::vector<std::uint8_t> bytes(kMagicSize + kind.Size);
    // At most magic plus area bytes are read, so a longer file is not read further; a shorter one
    // gives a smaller count.
    const std::size_t got = ReadUpTo(fd, bytes.data(), bytes.size());
    ::close(fd);
    // The magic is judged before the length: with the right magic, a function layer file of 1000
    // bytes gives 1000 of 1410 and TooShort.
    if (got < kMagicSize ||
        (bytes[0] | (bytes[1] << 8)) != static_cast<int>(kind.Magic)) {
        return AreaFileResult::WrongMagic;
    }
    if (got < bytes.size()) {
        return AreaFileResult::TooShort;
    }
    std::memcpy(area, bytes.data() + kMagicSize, kind.Size);
    return AreaFileResult::Ok;
}
