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

// The attributes of one row (1..25) as 80 pairs of hexadecimal digits, the
// attribute bytes as they are (e.g. "0E" for yellow on black, "1F" for white
// on blue): for checking colours.
std::string ConsoleRowAttributes(const TextConsole& console, int row);

}  // namespace sylvane
