/*
 * Builds the text that commands print: aligned tables, CSV lines, JSON and labels. Labels and
 * names start in code page 437 and are converted to UTF-8 here, so callers handle UTF-8 only. A
 * table gathers its rows first and is laid out in Render, because a column's width depends on
 * every row.
 */
#include "cli/output.h"

#include <algorithm>

#include "pedigree/person.h"
#include "simulation/modes.h"
#include "text/cp437.h"

namespace sylvane {

namespace {

// Counts the bytes that do not have the form 10xxxxxx, which in UTF-8 only continue a character:
// "é" is two bytes but counts as one.
std::size_t Characters(std::string_view utf8) {
  return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

}  // namespace

std::optional<OutputFormat> ParseFormat(std::string_view text, bool csv) {
  if (text == "text") return OutputFormat::Text;
  if (text == "json") return OutputFormat::Json;
  if (text == "csv" && csv) return OutputFormat::Csv;
  return std::nullopt;
}

std::string TextTable::Render() const {
  std::vector<std::size_t> widths;
  for (const auto& row : rows_) {
    // Rows may differ in length; the widths grow to fit the longest.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], Characters(row[c]));
  }
  std::string text;
  for (const auto& row : rows_) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += "  ";
      line += row[c];
      if (c + 1 < row.size()) line.append(widths[c] - Characters(row[c]), ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    // A quote inside the field is doubled: a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string CsvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ",";
    line += fields[i];
  }
  return line + "\n";
}

std::string ShownName(std::string_view cp437) {
  std::string name = Utf8FromCp437(cp437);
  for (char& c : name) {
    // The cast matters: where char is signed, the bytes of an accented letter are negative and
    // would pass for control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return name;
}

std::string SexText(int sex) { return Utf8FromCp437(LabelFor(SexLabels, sex)); }
std::string PhenotypeText(int phenotype) { return Utf8FromCp437(LabelFor(PhenotypeLabels, phenotype)); }
std::string YesNo(bool flag) { return Utf8FromCp437(YesNoText(flag)); }

std::string ModeNameText(int mode) {
  return mode >= 0 && mode < kModeCount ? Utf8FromCp437(modeNames[static_cast<std::size_t>(mode)]) : "";
}

std::string NotationText(int mode, int sex, int genotype) {
  return Utf8FromCp437(GenotypeLabel(mode, sex, genotype));
}

std::string SexKey(int sex) {
  static const char* const keys[] = {"male", "female", "embryo"};
  // A value outside the table is written as its number, so odd data stays visible.
  return sex >= 0 && sex <= 2 ? keys[sex] : std::to_string(sex);
}

std::string PhenotypeKey(int phenotype) {
  static const char* const keys[] = {"normal", "affected", "unknown"};
  return phenotype >= 0 && phenotype <= 2 ? keys[phenotype] : std::to_string(phenotype);
}

std::string JsonText(const nlohmann::ordered_json& json) {
  // The archive's path comes as the system gives it and need not be UTF-8
  // (a name in Latin-1); its malformed bytes are written as U+FFFD rather
  // than ending the program.
  return json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace sylvane
