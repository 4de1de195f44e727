/*
 * Builds a per-user lock file path and holds an exclusive, non-blocking flock on it for the
 * object's life. The open descriptor is the lock, and the destructor releases it by closing the
 * descriptor.
 */
#include "SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

std::string SingleInstance::LockPath(const std::string& name) {
    std::string file = name;
    // Slashes would make subfolders, so "a/b" becomes "a_b".
    for (char& c : file) {
        if (c == '/') {
            c = '_';
        }
    }
    const char* seam = std::getenv("KV_SINGLE_INSTANCE_DIR");
    if (seam != nullptr && *seam == '/') {
        return std::string(seam) + "/" + file + ".lock";
    }
    const uid_t uid = ::getuid();
    const std::string runtime = "/run/user/" + std::to_string(uid);
    struct stat info {};
    // The runtime folder is used only when it is a directory owned by this user.
    if (::stat(runtime.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == uid) {
        return runtime + "/" + file + ".lock";
    }
    // /tmp is shared by every user: the user id keeps one user's lock from
    // standing in another's way.
    return "/tmp/" + file + "-" + std::to_string(uid) + ".lock";
}

SingleInstance::SingleInstance(const std::string& name) {
    const std::string path = LockPath(name);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        return;
    }
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Only EWOULDBLOCK means another holder; any other flock failure, like a failed open,
        // leaves alreadyRunning_ false and the program runs without the lock.
        alreadyRunning_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

SingleInstance::~SingleInstance() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}
