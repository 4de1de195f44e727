#pragma once
// The short label that a key icon prints for a key function, and the two
// built-in tables of short usage names it uses. Fixed texts, not translated:
// they must fit on a key icon.

#include <cstdint>
#include <string>

#include "KeyFunction.h"

namespace keyfunc {

// The label of a key function; empty for KF_NONE and unknown types.
std::string KeyFunctionLabel(const KeyFunction& function);

// Short name of a keyboard usage; "ERR!" for a usage the table leaves out.
std::string KeyboardKeyShortName(std::uint8_t usage);

// Short name of a consumer usage; "MK..." for a usage the table leaves out.
std::string ConsumerKeyShortName(std::uint16_t usage);

}  // namespace keyfunc
