/*
 * Turns console cells into strings that tests can compare; DumpConsole builds on ConsoleRow, so
 * both trim and convert alike.
 */
#include "support/console_dump.h"

#include <cstdio>

#include "text/cp437.h"

namespace sylvane {

std::string ConsoleRow(const TextConsole& console, int row) {
  std::string text = console.RowText(row);
  const std::size_t end = text.find_last_not_of(' ');
  // In a row of blanks nothing is found, and erasing from 0 leaves it empty.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return Utf8FromCp437(text);
}

std::string DumpConsole(const TextConsole& console) {
  // Blank rows above the last filled one stay: text in rows 1 and 3 gives three lines.
  int lastRow = 0;
  for (int row = 1; row <= TextConsole::kRows; ++row) {
    if (!ConsoleRow(console, row).empty()) lastRow = row;
  }
  std::string dump;
  for (int row = 1; row <= lastRow; ++row) dump += ConsoleRow(console, row) + "\n";
  return dump;
}

std::string ConsoleRowAttributes(const TextConsole& console, int row) {
  std::string out;
  for (int col = 1; col <= TextConsole::kColumns; ++col) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", console.Cell(col, row).attribute);
    out += pair;
  }
  return out;
}

}  // namespace sylvane
