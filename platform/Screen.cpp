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
    return ppi > 0 ? ppi : 96;
}

ScreenArea AreaOf(const QRect& rect) {
    return ScreenArea{rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

int ScreenPixelsPerInchX() {
    const int forced = ppiX.load();
    return forced > 0 ? forced : LogicalPpi(Primary(), true);
}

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

int ScreenWidth() {
    const int forced = width.load();
    if (forced > 0) {
        return forced;
    }
    QScreen* screen = Primary();
    return screen != nullptr ? screen->geometry().width() : 1920;
}

int ScreenHeight() {
    const int forced = height.load();
    if (forced > 0) {
        return forced;
    }
    QScreen* screen = Primary();
    return screen != nullptr ? screen->geometry().height() : 1080;
}

std::vector<ScreenArea> ScreenAvailableAreas() {
    if (!forcedAreas.empty()) {
        return forcedAreas;
    }
    if (width.load() > 0 || height.load() > 0 || !HasScreens()) {
        return {ScreenArea{0, 0, ScreenWidth(), ScreenHeight()}};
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
        areas.push_back(ScreenArea{0, 0, ScreenWidth(), ScreenHeight()});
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
