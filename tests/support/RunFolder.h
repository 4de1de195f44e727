#pragma once
// A folder of one test's or benchmark's own, made fresh under TMPDIR (else
// /tmp) as mkdtemp makes it, and removed with everything in it when the
// object goes. Machines are shared: two runs at once, of one user or of two,
// and a folder that a killed run left behind never meet, as they would at a
// fixed name or one made of the process id.

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class RunFolder {
public:
    // `name` begins the folder's name; six random characters end it.
    explicit RunFolder(const std::string& name) {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/" +
                              name + ".XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(),
                                    "cannot make a folder " + pattern);
        }
        path_ = pattern;
    }
    ~RunFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }

private:
    std::filesystem::path path_;
};
