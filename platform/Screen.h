#pragma once
// The screen the programs lay their windows out for: its pixels per inch and
// its size in pixels. Production reads the primary screen; tests and
// screenshot tools set the values they want to see (96, 120, 144 dpi).

// Pixels per inch, horizontally and vertically.
int ScreenPixelsPerInchX();
int ScreenPixelsPerInchY();
// Size of the whole screen in pixels.
int ScreenWidth();
int ScreenHeight();

// Replaces the pixels per inch for the rest of the process; 0 goes back to
// the screen's own values.
void SetScreenPixelsPerInch(int x, int y);
// Replaces the screen size; 0 goes back to the screen's own size.
void SetScreenSize(int width, int height);
