/*
 * Builds the short texts the screens show, holding numbers and padded strings to at most
 * kMaxTextLength characters.
 */
#include "toolkit/number_text.h"

#include <algorithm>
#include <cstdio>

#include "text/cp437.h"

namespace sylvane {

std::string FormatReal(double r, int width, int decimals) {
  width = std::max(width, 0);
  decimals = std::max(decimals, 0);
  // Far more decimals than a text can show would only make a huge buffer.
  decimals = std::min<int>(decimals, kMaxTextLength);
  width = std::min<int>(width, kMaxTextLength);
  // This call only measures: 3.14159 in width 8 with 2 decimals needs 8 characters. The buffer
  // takes one more for the terminating zero snprintf writes, and the resize drops it again.
  const int needed = std::snprintf(nullptr, 0, "%*.*f", width, decimals, r);
  if (needed <= 0) return std::string();
  std::string text(static_cast<std::size_t>(needed) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%*.*f", width, decimals, r);
  text.resize(static_cast<std::size_t>(needed));
  return CutText(text);
}

std::string PadRight(std::string_view s, int n) {
  if (n <= 0) return std::string();
  const std::size_t length = std::min<std::size_t>(static_cast<std::size_t>(n), kMaxTextLength);
  std::string text(s.substr(0, std::min(length, s.size())));
  text.resize(length, ' ');
  return text;
}

}  // namespace sylvane
