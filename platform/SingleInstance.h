#pragma once
// One running copy of a program per user: the first start takes a lock named
// after the program and holds it as long as it runs; a later start finds the
// lock taken. The lock is an flock'ed file in the user's runtime folder
// /run/user/<uid> (else /tmp with the user id in the file name), found from
// the user id alone: two starts with different environments (one without
// XDG_RUNTIME_DIR, one with another) must still find the same lock. The
// system lets go of it when the holder ends, however it ends.
//
// Tests, which must not meet a real copy of the program or each other, name
// a folder of their own in KV_SINGLE_INSTANCE_DIR (an absolute path).

#include <string>

class SingleInstance {
public:
    explicit SingleInstance(const std::string& name);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when another process, or another SingleInstance of this one,
    // holds the lock. A lock that cannot be made at all (no writable
    // folder) counts as free: the program runs rather than not at all.
    bool AlreadyRunning() const { return alreadyRunning_; }

    // Where the lock of `name` lives.
    static std::string LockPath(const std::string& name);

private:
    int fd_ = -1;
    bool alreadyRunning_ = false;
};
