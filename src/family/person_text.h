#pragma once
// How messages about a family name its persons: identifiers quoted and made
// safe for a terminal, and the place of a person in its file.

#include <string>
#include <string_view>

#include "family/family.h"

namespace sylvane::family {

// « id », cut to 40 characters (a huge field does not make a huge message),
// every byte that is not printable ASCII or part of a well-formed UTF-8
// character shown as '?', so that no file can send control sequences to the
// terminal.
std::string QuotedId(std::string_view id);

// True when `text` is well-formed UTF-8 (identifiers and names are text,
// and JSON carries nothing else).
bool IsUtf8(std::string_view text);

// "ligne N : " when the person came from line N of a file, else "".
std::string LinePrefix(const FamilyPerson& person);

// "« id »", followed by " (ligne N)" when the line is known.
std::string PersonWithLine(const FamilyPerson& person);

}  // namespace sylvane::family
