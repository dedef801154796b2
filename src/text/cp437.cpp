/*
 * Converts text between UTF-8 and code page 437 by way of Unicode code points. One table serves
 * both directions: indexed by byte when going to Unicode, searched by value when coming back.
 * Going to code page 437, malformed input becomes U+FFFD, which the table does not hold, so it is
 * dropped like any character without a byte.
 */
#include "text/cp437.h"

#include <array>

namespace sylvane {

namespace {

// Unicode code points of code-page-437 bytes 128..255. Bytes below 128 are
// ASCII.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Decodes one UTF-8 sequence starting at text[i]; advances i. Returns
// U+FFFD for a malformed sequence.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // The caller must pass i below text.size(), as the lead byte is read without a check. The lead
  // byte gives the number of continuation bytes, and each of those adds six bits: C3 A9 starts
  // with 3 and becomes 0xE9.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
  else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
  else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
  else return 0xFFFD;
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it is decoded afresh at the next call: C3 followed by
    // "A" gives U+FFFD, then "A".
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

// Each range takes the shortest form that holds the code point, with six bits in every byte after
// the first: U+2588 becomes E2 96 88.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t UnicodeFromCp437(unsigned char byte) {
  return byte < 0x80 ? char32_t(byte) : kHighHalf[byte - 0x80];
}

int Cp437FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  // The position in the table plus 0x80 is the byte: U+00E9 stands at index 2, so it gives 0x82.
  for (size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == cp) return static_cast<int>(0x80 + i);
  }
  return -1;
}

bool TryCp437(std::string_view utf8, std::string& out) {
  // Cleared before the input is read, so `utf8` must not be a view of `out` itself.
  out.clear();
  bool complete = true;
  // No step in the loop header: DecodeUtf8 moves i on by at least one byte, even for a malformed
  // sequence, so the loop ends.
  for (size_t i = 0; i < utf8.size();) {
    int b = Cp437FromUnicode(DecodeUtf8(utf8, i));
    if (b < 0) {
      complete = false;
      continue;
    }
    out += static_cast<char>(b);
  }
  return complete;
}

std::string Cp437(std::string_view utf8) {
  std::string out;
  TryCp437(utf8, out);
  return out;
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  for (char c : cp437) AppendUtf8(out, UnicodeFromCp437(static_cast<unsigned char>(c)));
  return out;
}

std::string CutText(std::string_view text) {
  // Counts bytes, which are characters in code page 437; UTF-8 passed here could be cut inside a
  // character. A shorter text is copied whole.
  return std::string(text.substr(0, kMaxTextLength));
}

}  // namespace sylvane
