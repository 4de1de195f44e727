#pragma once
// The screens both programs are tried on: every scale from 96 to 192 pixels
// per inch, a 1366 x 768 laptop screen and a 1920 x 1080 screen at 144 dpi,
// each with the desktop's panel along its lower edge.

#include <gtest/gtest.h>

#include "Screen.h"
#include "vcl/Forms.h"

struct ScreenCase {
    const char* name;
    int ppi;
    int width, height;  // the whole screen
    int panel;          // the panel's height
};

inline const ScreenCase kScreenCases[] = {
    {"96 dpi", 96, 1920, 1080, 40},           {"120 dpi", 120, 1920, 1080, 40},
    {"144 dpi", 144, 2560, 1440, 60},         {"192 dpi", 192, 3840, 2160, 80},
    {"1366 x 768 laptop", 96, 1366, 768, 40}, {"1920 x 1080 at 144 dpi", 144, 1920, 1080, 60},
};

// The windows made from now on are on this screen.
inline void UseScreen(const ScreenCase& screen) {
    SetScreenPixelsPerInch(screen.ppi, screen.ppi);
    SetScreenSize(screen.width, screen.height);
    SetScreenAvailableAreas({{0, 0, screen.width, screen.height - screen.panel}});
}

inline int AvailableHeight(const ScreenCase& screen) {
    return screen.height - screen.panel;
}

// Whether the whole window lies within the screen's available area.
inline void ExpectWithinScreen(const TForm& form, const ScreenCase& screen, const char* what) {
    EXPECT_GE(form.Left(), 0) << what;
    EXPECT_GE(form.Top(), 0) << what;
    EXPECT_LE(form.Left() + form.Width(), screen.width) << what;
    EXPECT_LE(form.Top() + form.Height(), AvailableHeight(screen)) << what;
}
