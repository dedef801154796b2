// The JSON writer gives, value by value, the bytes the whole document gives:
// strings with escapes, control characters and bytes that are not UTF-8,
// numbers of every kind, and nesting with empty containers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "cli/json_writer.h"

namespace sylvane {
namespace {

using Json = nlohmann::ordered_json;

// The arguments ask for two-space indentation and UTF-8 left unescaped. The replace handler turns
// invalid bytes into U+FFFD, where the default one would throw. dump ends without a newline, so
// one is added.
std::string Document(const Json& json) { return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"; }

TEST(JsonWriter, WritesStringsAndNumbersAsTheDocumentDoes) {
  // The string with an embedded NUL needs its explicit length of 6, since construction from a
  // plain literal would stop at "nul".
  const std::vector<std::string> strings = {
      "",           "plain",     "a \"quoted\" \\ back", "tab\there\nline\rcr",  std::string("nul\0in", 6),
      "\x01\x1f\x7f", "Éloïse père", "\xE2\x82\xAC and \xF0\x9F\x98\x80", "latin \xE9t\xE9", "cut \xE2\x82",
      "\xC0\xAF overlong", "\xED\xA0\x80 surrogate", "\xFF\xFE",
  };
  // JSON has no infinity or NaN, and the library dumps both as null. The value 0.30000000000000004
  // needs all 17 digits to read back unchanged.
  const std::vector<double> numbers = {0.0,    -0.0,  1.0,     0.1,  1e-05, 0.30000000000000004, 123456789.0,
                                       1e300,  5e-324, 2.2250738585072014e-308, -7.5, 1.0 / 3.0,
                                       std::numeric_limits<double>::infinity(), std::nan("")};
  Json document = Json::object();
  std::ostringstream out;
  {
    JsonWriter writer(out);
    writer.BeginObject();
    for (std::size_t i = 0; i < strings.size(); ++i) {
      // Appending the string puts the awkward bytes in a key as well as in a value: i = 1 gives
      // "k1plain".
      const std::string key = "k" + std::to_string(i) + strings[i];
      writer.Key(key);
      writer.String(strings[i]);
      document[key] = strings[i];
    }
    writer.Key("numbers");
    writer.BeginArray();
    Json list = Json::array();
    for (const double x : numbers) {
      writer.Number(x);
      list.push_back(x);
    }
    writer.Integer(-42);
    list.push_back(-42);
    writer.EndArray();
    document["numbers"] = list;
    writer.EndObject();
    writer.Finish();
  }
  // Compared once the writer's scope has ended, so the closing newline counts too.
  EXPECT_EQ(out.str(), Document(document));
}

TEST(JsonWriter, NestsEmptyContainersAndDocumentsInPlace) {
  const Json model = {{"alleleFrequency", 0.01}, {"penetrance", {{"ar", {{"1", {0.0, 0.0, 1.0}}}}}}};
  // A braced list becomes an object only when each element is a pair starting with a string.
  // "list" starts with an array, so it stays an array of four.
  Json document = {{"empty", Json::array()},
                   {"none", Json::object()},
                   {"deep", {{"list", {Json::array(), {{"model", model}}, true, nullptr}}}},
                   {"model", model}};
  std::ostringstream out;
  {
    JsonWriter writer(out);
    writer.BeginObject();
    writer.Key("empty");
    writer.BeginArray();
    writer.EndArray();
    writer.Key("none");
    writer.BeginObject();
    writer.EndObject();
    writer.Key("deep");
    writer.BeginObject();
    writer.Key("list");
    writer.BeginArray();
    writer.BeginArray();
    writer.EndArray();
    writer.BeginObject();
    writer.Key("model");
    // Here the members of model are indented by 10 spaces, but by 4 in the later call at the top
    // level, so indentation must follow the depth.
    writer.Value(model);
    writer.EndObject();
    writer.Bool(true);
    writer.Null();
    writer.EndArray();
    writer.EndObject();
    writer.Key("model");
    writer.Value(model);
    writer.EndObject();
    writer.Finish();
  }
  EXPECT_EQ(out.str(), Document(document));
}

}  // namespace
}  // namespace sylvane
