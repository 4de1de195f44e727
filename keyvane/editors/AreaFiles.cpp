#include "AreaFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "RegularFile.h"

namespace {

constexpr std::size_t kMagicSize = 2;

bool WriteFully(int fd, const std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A name beside the target that no other save uses, so the rename that puts
// the new file in place stays within one folder (and one file system).
std::filesystem::path TemporaryBeside(const std::filesystem::path& target) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temp = target;
    temp.replace_filename("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) +
                          "-" + std::to_string(counter++));
    return temp;
}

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
    return 0;
}

std::string AreaFileFilter(const AreaFileKind& kind) {
    return std::string(kind.FilterName) + "|*." + kind.Extension + "|All file(*.*)|*.*";
}

AreaFileResult WriteAreaFile(const std::string& path, const AreaFileKind& kind,
                             const std::uint8_t* area) {
    std::error_code error;
    std::filesystem::path target = path;
    // Saving over a link replaces the file it points to, not the link.
    if (std::filesystem::is_symlink(target, error)) {
        const std::filesystem::path resolved = std::filesystem::canonical(target, error);
        if (!error) {
            target = resolved;
        }
    }
    std::vector<std::uint8_t> bytes(kMagicSize + kind.Size);
    bytes[0] = static_cast<std::uint8_t>(kind.Magic & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(kind.Magic >> 8);
    std::memcpy(bytes.data() + kMagicSize, area, kind.Size);

    const std::filesystem::path temp = TemporaryBeside(target);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return AreaFileResult::CannotCreate;
    }
    // A file saved again keeps the permissions it had.
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    bool written = WriteFully(fd, bytes.data(), bytes.size());
    // A full disk may show only when the data reach it.
    written = ::fsync(fd) == 0 && written;
    written = ::close(fd) == 0 && written;
    if (!written || ::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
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
    const std::size_t got = ReadUpTo(fd, bytes.data(), bytes.size());
    ::close(fd);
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
