#include "cli/json_writer.h"

#include <cmath>

namespace sylvane {

namespace {

// What the buffer may hold before it goes to the stream.
constexpr std::size_t kBufferBytes = 1 << 16;

// True when every byte is printable ASCII other than the quote and the
// backslash: the string is then written as it is.
bool Plain(std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b >= 0x7F || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace

void JsonWriter::Indent(std::size_t depth) {
  buffer_ += '\n';
  buffer_.append(2 * depth, ' ');
}

void JsonWriter::BeforeValue() {
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.members++ > 0) buffer_ += ',';
  Indent(levels_.size());
}

void JsonWriter::Key(std::string_view key) {
  Level& level = levels_.back();
  if (level.members++ > 0) buffer_ += ',';
  Indent(levels_.size());
  Escaped(key);
  buffer_ += ": ";
  afterKey_ = true;
}

void JsonWriter::Open(char bracket, bool object) {
  BeforeValue();
  buffer_ += bracket;
  levels_.push_back(Level{object});
}

void JsonWriter::Close(char bracket) {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.members > 0) Indent(levels_.size());
  buffer_ += bracket;
  if (buffer_.size() >= kBufferBytes) Flush();
}

void JsonWriter::Escaped(std::string_view text) {
  if (Plain(text)) {
    buffer_ += '"';
    buffer_ += text;
    buffer_ += '"';
    return;
  }
  // Escapes, UTF-8 and its faults exactly as the document form writes them.
  buffer_ += nlohmann::ordered_json(std::string(text))
                 .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonWriter::String(std::string_view text) {
  BeforeValue();
  Escaped(text);
}

void JsonWriter::Number(double value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    buffer_ += "null";
    return;
  }
  // The shortest text that reads back as the same double, as the document
  // form writes it ("0.0", "1e-05", "0.30000000000000004").
  char digits[64];
  char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
  buffer_.append(digits, static_cast<std::size_t>(end - digits));
}

void JsonWriter::Integer(std::int64_t value) {
  BeforeValue();
  buffer_ += std::to_string(value);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  buffer_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  buffer_ += "null";
}

void JsonWriter::Value(const nlohmann::ordered_json& json) {
  BeforeValue();
  std::string text;
  nlohmann::detail::serializer<nlohmann::ordered_json> serializer(
      nlohmann::detail::output_adapter<char, std::string>(text), ' ',
      nlohmann::ordered_json::error_handler_t::replace);
  serializer.dump(json, true, false, 2, static_cast<unsigned int>(2 * levels_.size()));
  buffer_ += text;
}

void JsonWriter::Finish() {
  buffer_ += '\n';
  Flush();
}

void JsonWriter::Flush() {
  if (buffer_.empty()) return;
  out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  buffer_.clear();
}

}  // namespace sylvane
