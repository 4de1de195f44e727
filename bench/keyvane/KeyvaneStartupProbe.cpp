// Starts Keyvane exactly as the program does and reports, once the main
// window has been painted for the first time, the time since launch and the
// resident memory. bench/keyvane_startup.sh runs it several times.
//
// The launch time comes from KV_LAUNCH_NS (wall-clock nanoseconds taken just
// before the process was started); without it the time is counted from the
// entry of main.
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "KeyvaneMain.h"
#include "MainForm.h"
#include "ResidentMemory.h"

namespace {

long long NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class FirstPaint : public QObject {
public:
    explicit FirstPaint(long long launchNs) : launchNs_(launchNs) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            // Report after this paint has finished.
            QTimer::singleShot(0, [this] {
                std::printf("%.1f %ld\n", (NowNs() - launchNs_) / 1e6, ResidentKb());
                std::fflush(stdout);
                Application->Terminate();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    long long launchNs_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    const char* launch = std::getenv("KV_LAUNCH_NS");
    const long long launchNs = launch != nullptr ? std::atoll(launch) : NowNs();
    FirstPaint watcher(launchNs);
    return KeyvaneMain(argc, argv, [&] { MainForm->Widget()->installEventFilter(&watcher); });
}
