// The kbdsim program as the demo runs it: started on a socket with options,
// found through KBDSIM_SOCKET's backend, stopped by a signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "Codes.h"
#include "DeviceHelpers.h"
#include "RunFolder.h"
#include "hid/Backends.h"

namespace kbdsim {
namespace {

using namespace test;

// Starts kbdsim with `args` and returns once it says it is serving.
pid_t StartProgram(const std::vector<std::string>& args) {
    // The child's stderr goes into a pipe, and the parent waits for its first line. A line
    // containing "serving" means the socket is listening, so the test can connect at once.
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // After dup2 the child closes both original ends, and the parent closes its write end at
        // 527, so fgets sees end of file instead of hanging if the child dies before writing.
        dup2(out[1], STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv{const_cast<char*>(KBDSIM_PROGRAM)};
        for (const auto& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(KBDSIM_PROGRAM, argv.data());
        // Reached only if execv fails; _exit skips the test process's exit handlers in the forked
        // copy.
        _exit(127);
    }
    close(out[1]);
    std::FILE* err = fdopen(out[0], "r");
    char line[512] = {};
    EXPECT_NE(std::fgets(line, sizeof line, err), nullptr);
    EXPECT_NE(std::string(line).find("serving"), std::string::npos) << line;
    std::fclose(err);
    return pid;
}

TEST(ProgramTest, ServesTheConfiguredKeyboardUntilStopped) {
    const RunFolder folder("kbdsim-program");
    const std::string dir = folder.String();
    const std::string socket = dir + "/kbd.sock";
    const pid_t pid = StartProgram(
        {"--socket", socket, "--trace", dir + "/trace", "--versions", "2,3,0x02", "--keys", "104"});

    // The socket backend reaches the started program as a device, as the demo does through
    // KBDSIM_SOCKET.
    hid::InstallBackend(hid::MakeSocketBackend(socket));
    auto device = hid::OpenInterface(FindPath(kConfigIds));
    ASSERT_TRUE(device);
    WriteFrame(*device, ShortFrame(kb::GetVersion));
    // "--versions 2,3,0x02" comes back as the version reply 1,2,3,2.
    EXPECT_EQ(NextFrame(*device), ShortFrame(1, 2, 3, 2));
    device.reset();
    hid::RemoveAllBackends();

    // SIGTERM must end the program with status 0 and remove its socket file.
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    struct stat st {};
    EXPECT_NE(stat(socket.c_str(), &st), 0) << "the socket is removed";
    // The trace logs the request first and the reply second, each as hex of its leading bytes
    // marked OUT or IN.
    std::ifstream trace(dir + "/trace");
    std::string out, in;
    std::getline(trace, out);
    std::getline(trace, in);
    EXPECT_NE(out.find(" OUT 01000000"), std::string::npos) << out;
    EXPECT_NE(in.find(" IN 01020302"), std::string::npos) << in;
}

// "--versions 1,4" gives only two bytes, which must make the program exit with status 2.
TEST(ProgramTest, RefusesABadCommandLine) {
    // Were the command line taken, the socket would be made here.
    const RunFolder folder("kbdsim-program");
    const std::string socket = folder.String() + "/kbd.sock";
    const pid_t pid = fork();
    if (pid == 0) {
        // The child's stderr is sent to /dev/null, which keeps the refusal message out of the test
        // output.
        freopen("/dev/null", "w", stderr);
        execl(KBDSIM_PROGRAM, KBDSIM_PROGRAM, "--socket", socket.c_str(), "--versions", "1,4",
              nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
}  // namespace kbdsim
