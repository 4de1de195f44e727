/*
 * Formats the version piece and the bracketed state caption that make up the main window's title.
 */
#include "WindowCaptions.h"

#include <cstdio>

std::string VersionCaptionPiece(const char* name, std::uint8_t version) {
    char text[48];
    std::snprintf(text, sizeof text, "   %s:%d.%d", name, version >> 4, version & 0x0F);
    return text;
}

std::string StateCaption(const std::string& state) {
    return std::string(kApplicationTitle) + "(" + state + ")";
}
