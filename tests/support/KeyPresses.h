#pragma once
// A key pressed as the user presses it: into the window's focused control,
// which passes on to the window what it does not take itself.

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "vcl/Forms.h"

inline void PressKey(QWidget* window, Qt::Key key) {
    QApplication::setActiveWindow(window);
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != window) {
        target = window;
    }
    QTest::keyClick(target, key);
}

inline void PressKey(TForm& window, Qt::Key key) {
    PressKey(window.Widget(), key);
}
