/*
 * Opens files the user names without blocking on a FIFO or a device, reads them whole, and saves
 * them by renaming a new temporary file over the target. ReadRegularFile combines
 * OpenRegularFile's descriptor, a size taken from fstat and ReadUpTo. WriteFileAtomically renames
 * only after every write, the fsync and the close have succeeded.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

int OpenRegularFile(const std::string& path) {
    // O_NONBLOCK keeps open() from waiting on a FIFO that has no writer; the flag is cleared again
    // once the file is known to be regular.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

std::size_t ReadUpTo(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, bytes + got, size - got);
        // A read that a signal interrupts is retried; end of file (0) or any other error ends the
        // loop with what was gathered so far.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
}

bool ReadRegularFile(const std::string& path, std::string& text) {
    text.clear();
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    // When fstat fails the buffer stays empty, so nothing is read and true comes back with empty
    // text.
    if (::fstat(fd, &info) == 0) {
        text.resize(static_cast<std::size_t>(info.st_size));
    }
    // A file that shrank meanwhile gives what it still held; one that grew,
    // what it held when it was opened.
    text.resize(ReadUpTo(fd, text.data(), text.size()));
    ::close(fd);
    return true;
}

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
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

}  // namespace

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size) {
    namespace fs = std::filesystem;
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    fs::path target = path;
    // A link is resolved so that the rename replaces the file it points to; if canonical fails,
    // the link itself is replaced.
    if (fs::is_symlink(target, error)) {
        const fs::path resolved = fs::canonical(target, error);
        if (!error) {
            target = resolved;
        }
    }
    // A name of our own beside the target: no other save, of this process or
    // another, uses it.
    fs::path temp;
    int fd = -1;
    // O_EXCL fails on a name that already exists; EEXIST moves on to the next counter value, for
    // at most 100 tries, while any other error gives up at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target;
        temp.replace_filename("." + target.filename().string() + ".tmp-" +
                              std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (fd < 0) {
        return false;
    }
    struct stat old {};
    // The old file's permission bits are copied over; a new file keeps 0666 less the umask.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        ::fchmod(fd, old.st_mode & 07777);
    }
    bool ok = WriteAll(fd, static_cast<const char*>(data), size);
    // A full disk may show only when the data reach it.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
    }
    return ok;
}
