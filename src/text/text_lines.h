#pragma once
// The lines of a family file. A line ends at "\n" (Unix), "\r\n" (Windows)
// or a lone "\r" (old Mac editors), so that a file from any system is read
// line by line, never as one long line; the end itself is not part of the
// line. A final line without an end is a line; an empty text has none.

#include <cstddef>
#include <string_view>

namespace sylvane {

// Where the line beginning at `start` ends (the offset of its "\r" or "\n",
// or text.size()).
inline std::size_t LineEnd(std::string_view text, std::size_t start) {
  std::size_t i = start;
  while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
  return i;
}

// Where the next line begins, after the end at `end` (LineEnd's result).
inline std::size_t NextLineStart(std::string_view text, std::size_t end) {
  if (end >= text.size()) return text.size();
  if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') return end + 2;
  return end + 1;
}

// Calls visit(line, number) for each line, numbered from 1, until it
// returns false; false then.
template <class Visit>
bool ForEachTextLine(std::string_view text, Visit visit) {
  int number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = LineEnd(text, start);
    if (!visit(text.substr(start, end - start), ++number)) return false;
    start = NextLineStart(text, end);
  }
  return true;
}

}  // namespace sylvane
