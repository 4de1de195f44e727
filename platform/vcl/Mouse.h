#pragma once
// The mouse cursor's position on the screen, in the screen's pixels. Dialogs
// that open where the user clicked read it; tests and screenshot tools put
// it where they want the dialog to be.

#include <optional>

#include "vcl/Classes.h"

TPoint CursorPos();

// Replaces the position for the rest of the process; nullopt goes back to
// the real cursor.
void SetCursorPosOverride(std::optional<TPoint> position);
