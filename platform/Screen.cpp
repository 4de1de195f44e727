/*
 * Answers screen queries from Qt's screens unless overrides set through the Set functions are in
 * force: atomic pixels-per-inch and size values, and a list of areas. Each query checks its
 * override first and treats 0 or an empty list as unset. Without a QGuiApplication it falls back
 * to 96 dpi and a 1920x1080 primary screen.
 */
#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <atomic>
#include <cmath>

namespace {

std::atomic<int> ppiX{0};
std::atomic<int> ppiY{0};
std::atomic<int> width{0};
std::atomic<int> height{0};
// Set and read on the GUI thread only.
std::vector<ScreenArea> forcedAreas;

bool HasScreens() {
    // A plain QCoreApplication has no screens, so every Qt screen query here is made only when
    // this cast succeeds.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QScreen* Primary() {
    return HasScreens() ? QGuiApplication::primaryScreen() : nullptr;
}

// Logical dots per inch: what is left of the screen's scale once Qt has
// applied its device pixel ratio.
int LogicalPpi(const QScreen* screen, bool horizontal) {
    if (screen == nullptr) {
        return 96;
    }
    const double logical =
        horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    const int ppi = static_cast<int>(std::lround(logical));
    // Qt's value is rounded, so 143.9 becomes 144; a zero or negative result falls back to 96.
    return ppi > 0 ? ppi : 96;
}

ScreenArea AreaOf(const QRect& rect) {
    return ScreenArea{rect.x(), rect.y(), rect.width(), rect.height()};
}

// The whole primary screen, or the size a test set.
ScreenArea PrimaryScreen() {
    const QScreen* screen = Primary();
    const QSize real = screen != nullptr ? screen->geometry().size() : QSize(1920, 1080);
    const int w = width.load();
    const int h = height.load();
    // Each dimension is overridden on its own: SetScreenSize(1280, 0) on a 1920x1080 screen gives
    // 1280x1080.
    return ScreenArea{0, 0, w > 0 ? w : real.width(), h > 0 ? h : real.height()};
}

}  // namespace

int ScreenPixelsPerInchY() {
    const int forced = ppiY.load();
    return forced > 0 ? forced : LogicalPpi(Primary(), false);
}

int ScreenPixelsPerInchOf(const QWidget* window) {
    const int forced = ppiX.load();
    if (forced > 0) {
        return forced;
    }
    return LogicalPpi(window != nullptr && HasScreens() ? window->screen() : Primary(), true);
}

std::vector<ScreenArea> ScreenAvailableAreas() {
    if (!forcedAreas.empty()) {
        return forcedAreas;
    }
    // A forced size hides the real screens and gives a single area of the whole forced size, with
    // nothing taken off for panels.
    if (width.load() > 0 || height.load() > 0 || !HasScreens()) {
        return {PrimaryScreen()};
    }
    std::vector<ScreenArea> areas;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        areas.push_back(AreaOf(primary->availableGeometry()));
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            areas.push_back(AreaOf(screen->availableGeometry()));
        }
    }
    if (areas.empty()) {
        areas.push_back(PrimaryScreen());
    }
    return areas;
}

void SetScreenPixelsPerInch(int x, int y) {
    ppiX.store(x > 0 ? x : 0);
    ppiY.store(y > 0 ? y : 0);
}

void SetScreenSize(int w, int h) {
    width.store(w > 0 ? w : 0);
    height.store(h > 0 ? h : 0);
    forcedAreas.clear();
}

void SetScreenAvailableAreas(const std::vector<ScreenArea>& areas) {
    forcedAreas = areas;
}
