#pragma once
// What the commands' outputs share: the choice of format, text tables with
// aligned columns, CSV fields, and the program's labels in UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sylvane {

enum class OutputFormat { Text, Json, Csv };

// "text", "json" or (where `csv` allows it) "csv".
std::optional<OutputFormat> ParseFormat(std::string_view text, bool csv);

// Columns padded to their widest cell (counted in characters, not bytes),
// two blanks apart, the first row the header; no blanks at line ends.
class TextTable {
 public:
  explicit TextTable(std::vector<std::string> header) { rows_.push_back(std::move(header)); }
  void Add(std::vector<std::string> row) { rows_.push_back(std::move(row)); }
  std::string Render() const;

 private:
  std::vector<std::vector<std::string>> rows_;
};

// A CSV field, quoted when it holds a comma, a quote or a line break.
std::string CsvField(std::string_view text);
// A CSV line of fields already quoted where needed.
std::string CsvLine(const std::vector<std::string>& fields);

// A name from the archive or a file as text for people: UTF-8, with every
// control character shown as '?'. A hand-made file may hold any byte in a
// name; shown raw, a line feed would break a listing's one line per entry
// and an escape would reach the terminal as a control sequence. (JSON keeps
// the name as it is: its writer escapes them.)
std::string ShownName(std::string_view cp437);

// The program's labels (code page 437 inside) as UTF-8.
std::string SexText(int sex);
std::string PhenotypeText(int phenotype);
std::string YesNo(bool flag);
std::string ModeNameText(int mode);
std::string NotationText(int mode, int sex, int genotype);

// The key words of the machine-readable forms.
std::string SexKey(int sex);
std::string PhenotypeKey(int phenotype);

// Writes `json` (two-space indentation) and a final newline; bytes that are
// not UTF-8 are written as U+FFFD.
std::string JsonText(const nlohmann::ordered_json& json);

}  // namespace sylvane
