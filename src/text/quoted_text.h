#pragma once
// Identifiers from a file, quoted for a message in French.

#include <string>
#include <string_view>

namespace sylvane {

// « text », cut to `maxCharacters` characters and followed by "…" when cut
// (a huge field does not make a huge message), every byte that is not
// printable ASCII or part of a well-formed UTF-8 character shown as '?', so
// that no file can send control sequences to the terminal.
std::string QuotedForMessage(std::string_view text, int maxCharacters);

}  // namespace sylvane
