// Keyvane under a stream of reports nobody asked for: runs the program as it
// is (against the kbdsim that KBDSIM_SOCKET names) and, from a thread of its
// own that keeps wall-clock time while the GUI thread may be busy, measures
//   - the CPU time of the whole process over a few seconds of the stream,
//   - the resident memory at the start and the end of that window,
//   - for a series of clicks on the page control's tabs, the time from the
//     click entering the event queue to the new page's first paint.
// A click is posted to the GUI thread like input: it is handled only when
// the event loop gets control. bench/keyvane/keyvane_flood.sh runs it.
//
// Output, one line each: "cpu <percent of one core>", "rss <kB before>
// <kB after>", "click <ms>" per click (or "click timeout"), "caption <text>".
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "KeyvaneMain.h"
#include "MainForm.h"
#include "ResidentMemory.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

// Notes the first paint of the page that a click made current.
class PaintWatch : public QObject {
public:
    std::atomic<bool> painted{false};
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted = true;
            watched->removeEventFilter(this);
        }
        return false;
    }
};

void Click(QTabWidget* tabs, int index, PaintWatch* watch) {
    QTabBar* bar = tabs->tabBar();
    const QPoint at = bar->tabRect(index).center();
    tabs->widget(index)->installEventFilter(watch);
    QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &release);
}

void Measure(QTabWidget* tabs, PaintWatch& watch, int first, int second) {
    const int warmUpMs = EnvInt("KV_FLOOD_WARMUP_MS", 3000);
    const int cpuMs = EnvInt("KV_FLOOD_CPU_MS", 5000);
    const int clicks = EnvInt("KV_FLOOD_CLICKS", 20);
    const int timeoutMs = EnvInt("KV_FLOOD_CLICK_TIMEOUT_MS", 10000);

    std::this_thread::sleep_for(std::chrono::milliseconds(warmUpMs));
    const long rssBefore = ResidentKb();
    const double cpuBefore = CpuSeconds();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(cpuMs));
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("cpu %.1f\n", (CpuSeconds() - cpuBefore) / seconds * 100.0);
    std::printf("rss %ld %ld\n", rssBefore, ResidentKb());
    std::fflush(stdout);

    bool stuck = false;
    for (int i = 0; i < clicks && !stuck; ++i) {
        const int target = i % 2 == 0 ? second : first;
        watch.painted = false;
        const auto posted = Clock::now();
        QMetaObject::invokeMethod(
            tabs, [tabs, target, &watch] { Click(tabs, target, &watch); }, Qt::QueuedConnection);
        while (!watch.painted) {
            if (Clock::now() - posted > std::chrono::milliseconds(timeoutMs)) {
                stuck = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (stuck) {
            std::printf("click timeout\n");
        } else {
            std::printf("click %.2f\n",
                        std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
        }
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (stuck) {
        // The GUI thread never came back: nothing can end it in order.
        std::fflush(stdout);
        _exit(1);
    }
    QMetaObject::invokeMethod(
        tabs,
        [] {
            std::printf("caption %s\n", MainForm->Caption().c_str());
            std::fflush(stdout);
            Application->Terminate();
        },
        Qt::QueuedConnection);
}

}  // namespace

int main(int argc, char** argv) {
    PaintWatch watch;
    std::thread measure;
    const int code = KeyvaneMain(argc, argv, [&] {
        auto* tabs = qobject_cast<QTabWidget*>(MainForm->PageControl1->Widget());
        const int first = MainForm->TabSheet1->PageIndex();
        const int second = MainForm->TabSheet9->PageIndex();
        measure =
            std::thread([tabs, &watch, first, second] { Measure(tabs, watch, first, second); });
    });
    measure.join();
    return code;
}
