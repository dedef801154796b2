/*
 * Prepares identifiers and line numbers for messages, and decides whether bytes are well-formed
 * UTF-8. The check decodes one character at a time and stops at the first malformed one.
 */
#include "family/person_text.h"

#include <cstdint>

#include "text/quoted_text.h"

namespace sylvane::family {

std::string QuotedId(std::string_view id) { return QuotedForMessage(id, 40); }

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length; 0 marks a byte that cannot begin a character.
    std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    std::uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The bytes C0 AF decode to 0x2F, below the 0x80 that two bytes must reach, so they are
    // rejected.
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

// Line numbers start at 1, so 0 or less means no known line.
std::string LinePrefix(const FamilyPerson& person) {
  return person.line > 0 ? "ligne " + std::to_string(person.line) + " : " : std::string();
}

std::string PersonWithLine(const FamilyPerson& person) {
  std::string text = QuotedId(person.id);
  if (person.line > 0) text += " (ligne " + std::to_string(person.line) + ")";
  return text;
}

}  // namespace sylvane::family
