// The single-instance lock. GlowvaneProgramTest.cpp shows it between two
// processes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "RunFolder.h"
#include "SingleInstance.h"

namespace {

// Points KV_SINGLE_INSTANCE_DIR at a fresh RunFolder so the locks are made there. TearDown
// restores the variable, because setenv changes the environment of the whole test process.
class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("KV_SINGLE_INSTANCE_DIR")) {
            oldRuntime_ = old;
        }
        run_.emplace("single_instance");
        folder_ = run_->Path();
        setenv("KV_SINGLE_INSTANCE_DIR", folder_.c_str(), 1);
    }
    void TearDown() override {
        if (oldRuntime_) {
            setenv("KV_SINGLE_INSTANCE_DIR", oldRuntime_->c_str(), 1);
        } else {
            unsetenv("KV_SINGLE_INSTANCE_DIR");
        }
        run_.reset();
    }

    std::optional<RunFolder> run_;
    std::filesystem::path folder_;
    std::optional<std::string> oldRuntime_;
};

TEST_F(SingleInstanceTest, TheSecondHolderFindsTheLockTakenUntilTheFirstLetsGo) {
    // With the override set, the lock path is that folder plus the name plus ".lock", with the
    // name's space kept as it is.
    EXPECT_EQ(SingleInstance::LockPath("Q7_ORV_Music_Spectrum V1.0"),
              folder_.string() + "/Q7_ORV_Music_Spectrum V1.0.lock");
    {
        const SingleInstance first("Q7_ORV_Music_Spectrum V1.0");
        EXPECT_FALSE(first.AlreadyRunning());
        // A second holder in the same process finds the lock taken, so each object holds its own
        // lock.
        const SingleInstance second("Q7_ORV_Music_Spectrum V1.0");
        EXPECT_TRUE(second.AlreadyRunning());
        const SingleInstance other("Another program");
        EXPECT_FALSE(other.AlreadyRunning());
    }
    // Once `first` and `second` are destroyed the lock is free again.
    const SingleInstance again("Q7_ORV_Music_Spectrum V1.0");
    EXPECT_FALSE(again.AlreadyRunning());
}

TEST_F(SingleInstanceTest, OneLockPerUserWhateverTheEnvironment) {
    unsetenv("KV_SINGLE_INSTANCE_DIR");
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> oldXdg = old ? std::optional<std::string>(old) : std::nullopt;
    unsetenv("XDG_RUNTIME_DIR");
    const std::string path = SingleInstance::LockPath("a/b");
    // With the override unset, the path does not follow XDG_RUNTIME_DIR, whether it is absolute,
    // /tmp or relative.
    for (const char* runtime : {folder_.c_str(), "/tmp", "relative/folder"}) {
        setenv("XDG_RUNTIME_DIR", runtime, 1);
        EXPECT_EQ(SingleInstance::LockPath("a/b"), path) << runtime;
    }
    if (oldXdg) {
        setenv("XDG_RUNTIME_DIR", oldXdg->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    const std::string uid = std::to_string(::getuid());
    // Either form puts the user id in the path, and the "/" of the name becomes "_".
    EXPECT_TRUE(path == "/run/user/" + uid + "/a_b.lock" || path == "/tmp/a_b-" + uid + ".lock")
        << path;
}

TEST_F(SingleInstanceTest, ALockThatCannotBeMadeLetsTheProgramRun) {
    setenv("KV_SINGLE_INSTANCE_DIR", folder_.c_str(), 1);
    // A folder already standing at the lock's path makes the lock impossible to create, and the
    // program is then not reported as already running.
    std::filesystem::create_directory(folder_ / "x.lock");  // a folder where the file would be
    EXPECT_FALSE(SingleInstance("x").AlreadyRunning());
}

}  // namespace
