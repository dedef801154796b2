/*
 * Walks the text one character at a time, copying well-formed ones whole and replacing each bad
 * byte by '?'.
 */
#include "text/quoted_text.h"

namespace sylvane {

std::string QuotedForMessage(std::string_view text, int maxCharacters) {
  std::string shown;
  std::size_t i = 0;
  int characters = 0;
  while (i < text.size() && characters < maxCharacters) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size() && !(length == 1 && (c < 0x20 || c == 0x7F));
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (valid && length == 2) valid = c >= 0xC2;
    if (valid) {
      shown.append(text.substr(i, length));
      i += length;
    } else {
      shown += '?';
      // Only one byte is skipped, so C3 41 still shows its letter: "?A".
      ++i;
    }
    ++characters;
  }
  if (i < text.size()) shown += "…";
  return "« " + shown + " »";
}

}  // namespace sylvane
