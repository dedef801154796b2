#pragma once
// JSON written as it is produced, value by value, in the layout the
// companion's JSON has always had (two blanks of indentation, each member
// and each element on its own line, "{}" and "[]" when empty): the same
// bytes as the whole document would give, without building it, so that the
// memory of an output does not grow with its length. Strings are written as
// UTF-8 with the usual escapes; bytes that are not UTF-8 become U+FFFD.
//
// Call order: a value at the top, or, inside an object, Key() then one
// value; Begin... and End... in pairs. Finish() writes the final newline and
// what is still held.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sylvane {

class JsonWriter {
 public:
  explicit JsonWriter(std::ostream& out) : out_(out) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;
  ~JsonWriter() { Flush(); }

  void BeginObject() { Open('{', true); }
  void EndObject() { Close('}'); }
  void BeginArray() { Open('[', false); }
  void EndArray() { Close(']'); }
  void Key(std::string_view key);

  void String(std::string_view text);
  void Number(double value);  // null when not finite
  void Integer(std::int64_t value);
  void Bool(bool value);
  void Null();
  // A small document (such as the model) in place.
  void Value(const nlohmann::ordered_json& json);

  void Finish();

 private:
  struct Level {
    bool object;
    std::size_t members = 0;
  };
  void BeforeValue();
  void Open(char bracket, bool object);
  void Close(char bracket);
  void Indent(std::size_t depth);
  void Escaped(std::string_view text);
  void Flush();

  std::ostream& out_;
  std::string buffer_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

}  // namespace sylvane
