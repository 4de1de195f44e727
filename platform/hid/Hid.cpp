/*
 * Keeps one process-wide list of backends behind a single mutex and routes listing and opening
 * through it. Listing asks every installed backend in install order. Opening goes to the first
 * backend whose prefix equals the text before the first '#' of the path. Both work on a copy of
 * the list taken under the lock, so backend calls run unlocked and may meet concurrent installs or
 * removals.
 */
#include "hid/Hid.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "hid/Backends.h"

namespace hid {
namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}
std::vector<std::shared_ptr<Backend>>& Installed() {
    static std::vector<std::shared_ptr<Backend>> backends;
    return backends;
}
// Returns the vector by value: the lock covers only the copy, and the shared_ptrs in the copy keep
// a backend alive for a call even if it is removed meanwhile.
std::vector<std::shared_ptr<Backend>> Snapshot() {
    std::lock_guard<std::mutex> lock(Lock());
    return Installed();
}

}  // namespace

void InstallBackend(std::shared_ptr<Backend> backend) {
    std::lock_guard<std::mutex> lock(Lock());
    Installed().push_back(std::move(backend));
}

void RemoveBackend(const std::shared_ptr<Backend>& backend) {
    std::lock_guard<std::mutex> lock(Lock());
    auto& all = Installed();
    // Erases every entry holding the same pointer; a backend never installed leaves the list
    // unchanged.
    all.erase(std::remove(all.begin(), all.end(), backend), all.end());
}

void RemoveAllBackends() {
    std::lock_guard<std::mutex> lock(Lock());
    Installed().clear();
}

void InstallDefaultBackends() {
    InstallBackend(MakeHidrawBackend());
    const char* socket = std::getenv("KBDSIM_SOCKET");
    if (socket != nullptr && *socket != '\0') {
        InstallBackend(MakeSocketBackend(socket));
    }
}

bool EnumerateInterfaces(std::vector<std::string>& paths) {
    bool ok = true;
    for (const auto& backend : Snapshot()) {
        // The call comes before `&& ok` so one failed listing does not skip the backends after it.
        ok = backend->Enumerate(paths) && ok;
    }
    return ok;
}

std::shared_ptr<Device> OpenInterface(const std::string& path) {
    // With no '#', find gives npos and the whole path becomes the prefix.
    const std::string prefix = path.substr(0, path.find('#'));
    for (const auto& backend : Snapshot()) {
        if (backend->Prefix() == prefix) {
            // The first matching backend answers, even with null; a later backend with the same
            // prefix is never asked.
            return backend->Open(path);
        }
    }
    return nullptr;
}

std::string MakeInterfacePath(const std::string& prefix, std::uint16_t vendorId,
                              std::uint16_t productId, int interfaceNumber,
                              const std::string& node) {
    // The longest result, "vid_ffff&pid_ffff&mi_" plus eight hex digits, is 29 characters and fits
    // with its terminator.
    char ids[40];
    if (interfaceNumber >= 0) {
        std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x&mi_%02x", vendorId, productId,
                      static_cast<unsigned>(interfaceNumber));
    } else {
        std::snprintf(ids, sizeof ids, "vid_%04x&pid_%04x", vendorId, productId);
    }
    return prefix + "#" + ids + "#" + node;
}

}  // namespace hid
