#include "family/person_text.h"

namespace sylvane::family {

std::string QuotedId(std::string_view id) {
  std::string shown;
  std::size_t i = 0;
  int characters = 0;
  while (i < id.size() && characters < 40) {
    const auto c = static_cast<unsigned char>(id[i]);
    const std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool valid = length > 0 && i + length <= id.size() && !(length == 1 && (c < 0x20 || c == 0x7F));
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(id[i + k]) & 0xC0) == 0x80;
    if (valid && length == 2) valid = c >= 0xC2;
    if (valid) {
      shown.append(id.substr(i, length));
      i += length;
    } else {
      shown += '?';
      ++i;
    }
    ++characters;
  }
  if (i < id.size()) shown += "…";
  return "« " + shown + " »";
}

std::string LinePrefix(const FamilyPerson& person) {
  return person.line > 0 ? "ligne " + std::to_string(person.line) + " : " : std::string();
}

std::string PersonWithLine(const FamilyPerson& person) {
  std::string text = QuotedId(person.id);
  if (person.line > 0) text += " (ligne " + std::to_string(person.line) + ")";
  return text;
}

}  // namespace sylvane::family
