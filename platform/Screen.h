#pragma once
// The screens the programs lay their windows out for: their pixels per inch,
// their size and the area a window may take. Production reads Qt's screens;
// tests and screenshot tools set the values they want to see (96, 120,
// 144 dpi; a laptop's screen, two monitors).
//
// Every value is in the pixels windows are placed and sized in. Qt scales
// those by the screen's device pixel ratio on its own (QT_SCALE_FACTOR, or
// its high-dpi scaling where that is on), so the pixels per inch here are the
// logical ones: the part of the screen's scale that Qt leaves to the
// programs. A 144-dpi screen thus comes out 1.5 times as large once, whether
// Qt or the programs apply the scale.

#include <vector>

class QWidget;

// Vertical pixels per inch of the primary screen (what font sizes in points
// are made with).
int ScreenPixelsPerInchY();
// Horizontal pixels per inch of the screen `window` is on.
int ScreenPixelsPerInchOf(const QWidget* window);

struct ScreenArea {
    int left;
    int top;
    int width;
    int height;
};

// The area of each screen that windows may take (without the desktop's
// panels and docks), the primary screen first.
std::vector<ScreenArea> ScreenAvailableAreas();

// Replaces the pixels per inch for the rest of the process; 0 goes back to
// the screen's own values.
void SetScreenPixelsPerInch(int x, int y);
// Replaces the screens by one of this size, all of it available (dropping
// the areas SetScreenAvailableAreas gave); 0 goes back to the real screens.
void SetScreenSize(int width, int height);
// Replaces the screens' available areas, the primary screen's first (its
// whole size is SetScreenSize's); empty goes back to SetScreenSize's.
void SetScreenAvailableAreas(const std::vector<ScreenArea>& areas);
