#pragma once
// The program's texts are code-page-437 byte strings, one byte per
// character, so that lengths, padding and centring count characters. Source
// literals are written in UTF-8 and converted once with Cp437() or the
// _cp literal; output to the terminal and to SDL converts back.

#include <cstddef>
#include <string>
#include <string_view>

namespace sylvane {

// Texts hold at most this many characters; longer texts are cut when copied.
inline constexpr std::size_t kMaxTextLength = 50;

// The Unicode code point that code-page-437 byte `byte` shows.
char32_t UnicodeFromCp437(unsigned char byte);

// The code-page-437 byte of a code point, or -1 when it has none.
int Cp437FromUnicode(char32_t cp);

// Converts UTF-8 to code page 437. Characters with no code-page-437 form are
// dropped; the result says whether every character converted.
bool TryCp437(std::string_view utf8, std::string& out);

// Converts UTF-8 to code page 437, dropping what has no code-page-437 form.
std::string Cp437(std::string_view utf8);

// Converts code-page-437 bytes to UTF-8.
std::string Utf8FromCp437(std::string_view cp437);

// The first kMaxTextLength characters of a text.
std::string CutText(std::string_view text);

inline std::string operator""_cp(const char* utf8, std::size_t n) {
  return Cp437(std::string_view(utf8, n));
}

}  // namespace sylvane
