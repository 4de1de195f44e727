#pragma once
// The style manager: the window styles a program offers, in order, and the
// one in use. The first style is always the system's own look; the others are
// registered by the program (its built-in styles).

#include <string>
#include <vector>

#include "vcl/Graphics.h"

// The colours of a window style, in 0x00BBGGRR. Shades for bevels, frames
// and disabled text are derived from them.
struct TStyleColors {
    TColor Window;      // background of windows and dialogs
    TColor WindowText;  // text on it: labels, group captions, tabs
    TColor Base;        // background of lists, edits and drop-down lists
    TColor Text;        // text on Base
    TColor Button;      // buttons, tabs, track bar grooves
    TColor ButtonText;
    TColor Highlight;  // selection, progress, focus
    TColor HighlightedText;
    TColor ToolTipBase;
    TColor ToolTipText;
};

struct TStyleDefinition {
    std::string Name;
    TStyleColors Colors;
    // Extra Qt style sheet rules, only where the colours alone are not enough.
    std::string StyleSheet;
};

class TStyleManager {
public:
    static const std::string SystemStyleName;  // "System"

    // Adds a style at the end of the list; a name already there is ignored.
    static void RegisterStyle(const TStyleDefinition& style);
    // The names offered: the system style first, then the registered ones.
    static std::vector<std::string> StyleNames();
    // Applies the style with that name to every window of the program; false,
    // and nothing changes, when there is no such style.
    static bool TrySetStyle(const std::string& name);
    static const std::string& ActiveStyleName();
    static const TStyleDefinition* Find(const std::string& name);
};
