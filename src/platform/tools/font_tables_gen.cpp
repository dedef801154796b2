// Build-time generator of the glyph tables compiled into the program:
//   font_tables_gen ROMAN_TRIPLEX.jhf VGA16.psf.gz OUTPUT.cpp
// It reads the Hershey Roman Triplex font (characters 32..127) and the 8 x 16
// console font, maps the console font to code page 437 through its Unicode
// table, and writes both as constant C++ arrays.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace {

struct Glyph {
  int left = 0;
  int right = 0;
  std::vector<std::pair<int, int>> points;  // x == -128: pen up
};

bool ReadHershey(const std::string& path, std::vector<Glyph>& glyphs) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  std::string record;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    record += line;
    // A record may be continued on following lines; it is complete when it
    // holds the number of coordinate pairs its header announces.
    if (record.size() < 8) continue;
    int count = std::atoi(record.substr(5, 3).c_str());
    if (record.size() < 8 + 2 * static_cast<std::size_t>(count)) continue;
    Glyph g;
    const std::string data = record.substr(8, 2 * static_cast<std::size_t>(count));
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    for (std::size_t i = 2; i + 1 < data.size(); i += 2) {
      if (data[i] == ' ' && data[i + 1] == 'R') {
        g.points.emplace_back(-128, -128);
      } else {
        g.points.emplace_back(data[i] - 'R', data[i + 1] - 'R');
      }
    }
    glyphs.push_back(std::move(g));
    record.clear();
  }
  return true;
}

bool ReadGzip(const std::string& path, std::vector<unsigned char>& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  unsigned char buffer[4096];
  int n;
  while ((n = gzread(f, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + n);
  gzclose(f);
  return n == 0;
}

// The code points shown by code-page-437 bytes below 32 and 127 on the text
// screen (the text layer maps those bytes to control characters).
const char32_t kLowGraphics[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

char32_t ConsoleCodePoint(int byte) {
  if (byte < 32) return kLowGraphics[byte];
  if (byte == 127) return 0x2302;
  if (byte == 255) return 0x0020;  // no-break space looks like a space
  return sylvane::UnicodeFromCp437(static_cast<unsigned char>(byte));
}

// PSF version 1: magic 36 04, mode, glyph height; 256 or 512 glyphs of one
// byte per row; with mode bit 1, a Unicode table of 16-bit little-endian
// values per glyph, 0xFFFF ending each glyph's list and 0xFFFE starting
// sequences, which are skipped.
bool MapConsoleFont(const std::vector<unsigned char>& psf, std::vector<std::vector<unsigned char>>& rows) {
  if (psf.size() < 4 || psf[0] != 0x36 || psf[1] != 0x04) return false;
  const int mode = psf[2];
  const int height = psf[3];
  if (height != 16) return false;
  const int count = (mode & 1) ? 512 : 256;
  const std::size_t glyphBytes = static_cast<std::size_t>(count) * 16;
  if (psf.size() < 4 + glyphBytes || !(mode & 2)) return false;
  std::map<char32_t, int> glyphOf;
  std::size_t pos = 4 + glyphBytes;
  for (int glyph = 0; glyph < count && pos + 1 < psf.size(); ++glyph) {
    bool inSequence = false;
    while (pos + 1 < psf.size()) {
      const unsigned value = psf[pos] | (psf[pos + 1] << 8);
      pos += 2;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) { inSequence = true; continue; }
      if (!inSequence && !glyphOf.count(value)) glyphOf[value] = glyph;
    }
  }
  rows.assign(256, std::vector<unsigned char>(16, 0));
  for (int byte = 0; byte < 256; ++byte) {
    auto it = glyphOf.find(ConsoleCodePoint(byte));
    if (it == glyphOf.end()) it = glyphOf.find(0xFFFD);
    if (it == glyphOf.end()) continue;
    for (int r = 0; r < 16; ++r) rows[byte][r] = psf[4 + static_cast<std::size_t>(it->second) * 16 + r];
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: font_tables_gen FONT.jhf CONSOLE.psf.gz OUTPUT.cpp\n";
    return 2;
  }
  std::vector<Glyph> glyphs;
  if (!ReadHershey(argv[1], glyphs) || glyphs.size() < 96) {
    std::cerr << "font_tables_gen: cannot read 96 glyphs from " << argv[1] << "\n";
    return 1;
  }
  std::vector<unsigned char> psf;
  std::vector<std::vector<unsigned char>> rows;
  if (!ReadGzip(argv[2], psf) || !MapConsoleFont(psf, rows)) {
    std::cerr << "font_tables_gen: cannot read the console font " << argv[2] << "\n";
    return 1;
  }
  std::ostringstream out;
  out << "// Generated at build time by font_tables_gen; do not edit.\n"
      << "#include \"platform/font_tables.h\"\n\nnamespace sylvane {\n\n";
  out << "const HersheyGlyph kTriplexGlyphs[kTriplexGlyphCount] = {\n";
  std::size_t first = 0;
  for (int i = 0; i < 96; ++i) {
    out << "    {" << glyphs[i].left << ", " << glyphs[i].right << ", " << first << ", "
        << glyphs[i].points.size() << "},\n";
    first += glyphs[i].points.size();
  }
  out << "};\n\nconst HersheyPoint kTriplexPoints[] = {\n";
  for (int i = 0; i < 96; ++i) {
    out << "   ";
    for (const auto& [x, y] : glyphs[i].points) out << " {" << x << ", " << y << "},";
    out << "\n";
  }
  out << "    {0, 0},\n};\n\nconst std::uint8_t kVgaGlyphs[256][16] = {\n";
  for (int b = 0; b < 256; ++b) {
    out << "    {";
    for (int r = 0; r < 16; ++r) out << (r ? ", " : "") << static_cast<int>(rows[b][r]);
    out << "},\n";
  }
  out << "};\n\n}  // namespace sylvane\n";
  std::ofstream file(argv[3]);
  file << out.str();
  if (!file) {
    std::cerr << "font_tables_gen: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
