#pragma once
// Glowvane's icon, drawn rather than shipped: a few spectrum bars in the
// display's green on black, with the display's frame. It serves the windows
// and the notification area.

#include <memory>

#include "vcl/Graphics.h"

// The icon at size x size pixels (16 or more).
std::unique_ptr<TBitmap> DrawGlowvaneIcon(int size);
