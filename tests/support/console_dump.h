#pragma once
// The text console as text, for comparing console screens in tests.

#include <string>

#include "platform/text_console.h"

namespace sylvane {

// The 25 rows in UTF-8, trailing blanks removed, each ended by "\n";
// trailing empty rows are left out.
std::string DumpConsole(const TextConsole& console);

// One row (1..25) in UTF-8 with its trailing blanks removed.
std::string ConsoleRow(const TextConsole& console, int row);

// The attributes of one row as 80 pairs of hexadecimal digits (text colour
// and background nibble order as in the attribute byte, e.g. "0E" for
// yellow on black), trailing "07" pairs kept: for checking colours.
std::string ConsoleRowAttributes(const TextConsole& console, int row);

}  // namespace sylvane
