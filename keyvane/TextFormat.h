#pragma once
// Numbers into a language text. The texts come from files that users edit
// and exchange, so a text is never used as a printf format: only %d, %i and
// %u are replaced (by the numbers, in order) and %% by %; anything else,
// a %s or %n included, stays as it is written.

#include <initializer_list>
#include <string>

std::string FormatText(const std::string& text, std::initializer_list<long long> numbers);
