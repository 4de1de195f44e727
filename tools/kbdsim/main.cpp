// kbdsim: a simulated keyboard served on a UNIX socket, for trying the
// programs without the hardware. Runs until interrupted.
#include <sys/prctl.h>

#include <csignal>
#include <cstdio>

#include "Options.h"
#include "SocketServer.h"

int main(int argc, char** argv) {
    using namespace kbdsim;
    ProgramOptions options;
    std::string error;
    if (!ParseOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "kbdsim: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!options.phyCfgPath.empty() &&
        !LoadPhyCfg(options.phyCfgPath, options.sim.model.hwConfig, error)) {
        std::fprintf(stderr, "kbdsim: %s\n", error.c_str());
        return 1;
    }
    // Paced reports are timed with waits on the server's threads; without this
    // the kernel's default timer slack of 50 us would be added to each one.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    // Block the stop signals before any thread starts, then wait for one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto simulator = Simulator::Create(options.sim);
    if (!simulator->TraceOpen()) {
        std::fprintf(stderr, "kbdsim: cannot write the trace %s\n", options.sim.tracePath.c_str());
        return 1;
    }
    SocketServer server(simulator, options.socketPath);
    if (!server.Start(error)) {
        std::fprintf(stderr, "kbdsim: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(
        stderr, "kbdsim: serving %s on %s\n",
        options.sim.model.startMode == Mode::BootLoader ? "the boot loader" : "the keyboard",
        options.socketPath.c_str());
    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}
