#pragma once
// The window styles built into Keyvane, offered after the system's own look.

#include <vector>

#include "vcl/Themes.h"

// The built-in styles, in the order of the style list.
const std::vector<TStyleDefinition>& WindowStyles();

// Registers the built-in styles with the style manager (once per process).
void RegisterWindowStyles();
