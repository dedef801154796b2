// libFuzzer harness of the tab-separated reader of a family (see
// family_fuzz_checks.h).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "family_fuzz_checks.h"

// Aborts when header detection and the reader disagree, or when CheckRead finds a broken result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const bool header = sylvane::family::HasTsvHeader(text);
  const sylvane::family::FamilyFileRead read = sylvane::family::ReadTsvFamily(text, "f");
  // A file with a header may still be refused for other reasons; this match depends on the
  // message's wording.
  if (header && !read.ok() && read.error.find("en-tête") != std::string::npos) {
    sylvane::fuzz::Fail("a header found, then refused as none");
  }
  sylvane::fuzz::CheckRead(read);
  return 0;
}
