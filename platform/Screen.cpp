#include "Screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <atomic>
#include <cmath>

namespace {

std::atomic<int> ppiX{0};
std::atomic<int> ppiY{0};
std::atomic<int> width{0};
std::atomic<int> height{0};

QScreen* Primary() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::primaryScreen()
               : nullptr;
}

// The programs do their own scaling, so the value wanted is device pixels per
// inch, whatever scaling Qt itself may apply on top.
int DevicePpi(bool horizontal) {
    QScreen* screen = Primary();
    if (screen == nullptr) {
        return 96;
    }
    const double logical =
        horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    const int ppi = static_cast<int>(std::lround(logical * screen->devicePixelRatio()));
    return ppi > 0 ? ppi : 96;
}

}  // namespace

int ScreenPixelsPerInchX() {
    const int forced = ppiX.load();
    return forced > 0 ? forced : DevicePpi(true);
}

int ScreenPixelsPerInchY() {
    const int forced = ppiY.load();
    return forced > 0 ? forced : DevicePpi(false);
}

int ScreenWidth() {
    const int forced = width.load();
    if (forced > 0) {
        return forced;
    }
    QScreen* screen = Primary();
    return screen != nullptr ? static_cast<int>(std::lround(screen->geometry().width() *
                                                            screen->devicePixelRatio()))
                             : 1920;
}

int ScreenHeight() {
    const int forced = height.load();
    if (forced > 0) {
        return forced;
    }
    QScreen* screen = Primary();
    return screen != nullptr ? static_cast<int>(std::lround(screen->geometry().height() *
                                                            screen->devicePixelRatio()))
                             : 1080;
}

void SetScreenPixelsPerInch(int x, int y) {
    ppiX.store(x > 0 ? x : 0);
    ppiY.store(y > 0 ? y : 0);
}

void SetScreenSize(int w, int h) {
    width.store(w > 0 ? w : 0);
    height.store(h > 0 ? h : 0);
}
