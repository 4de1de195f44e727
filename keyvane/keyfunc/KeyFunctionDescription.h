#pragma once
// A key function in words, for hints, grid cells, macro steps and the
// indicator-action panels: language texts joined with the function's numbers
// and the usage names of the two ini files.

#include <functional>
#include <string>

#include "KeyFunction.h"
#include "UsageNames.h"

namespace keyfunc {

// The language text of a text id (the main window's LookupText, which gives
// its own fallback for a missing text).
using TextLookup = std::function<std::string(int id)>;

// The context says where the description is shown, by the picker mode's
// number: 0 the function-layer tab's key icon hints; 1 the trigger lists, the
// lock-key grid and the indicator actions; 2 the macro list. Only its low byte
// counts, and only an empty slot and a disabled key read it: they are worth a
// word on a key icon only.
std::string KeyFunctionDescription(const KeyFunction& function, int context,
                                   const UsageNames& names, const TextLookup& text);

}  // namespace keyfunc
