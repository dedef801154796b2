// libFuzzer harness of the JSON form of a family (see family_fuzz_checks.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "family_fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)sylvane::family::JsonFormatOf(text);
  sylvane::fuzz::CheckRead(sylvane::family::ReadFamilyJson(text));
  return 0;
}
