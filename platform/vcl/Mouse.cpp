/*
 * CursorPos returns the override while one is set, (0, 0) when no GUI application exists, and the
 * real cursor otherwise.
 */
#include "vcl/Mouse.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

std::optional<TPoint>& Override() {
    static std::optional<TPoint> position;
    return position;
}

}  // namespace

TPoint CursorPos() {
    if (Override()) {
        return *Override();
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return TPoint{};
    }
    const QPoint p = QCursor::pos();
    return TPoint{p.x(), p.y()};
}

void SetCursorPosOverride(std::optional<TPoint> position) {
    Override() = position;
}
