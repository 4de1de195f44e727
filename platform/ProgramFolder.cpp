/*
 * Returns the program's folder. A folder set through SetProgramFolder comes first, read under a
 * mutex; otherwise the folder comes from the link /proc/self/exe, and "./" is used when that link
 * cannot be read.
 */
#include "ProgramFolder.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace {
std::mutex lock;
std::string overridden;
}  // namespace

std::string ProgramFolder() {
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!overridden.empty()) {
            return overridden;
        }
    }
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "./";
    }
    std::string folder = exe.parent_path().string();
    // Every answer ends in '/' so a file name can be appended directly, and an empty parent comes
    // out as "/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

void SetProgramFolder(const std::string& folder) {
    std::lock_guard<std::mutex> guard(lock);
    overridden = folder;
    if (!overridden.empty() && overridden.back() != '/') {
        overridden += '/';
    }
}
