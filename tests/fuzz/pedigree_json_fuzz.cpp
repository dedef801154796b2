// libFuzzer harness of the JSON pedigree reader: any bytes either give a
// well-formed pedigree or a refusal with a message, and what is read writes
// back to JSON that reads to the same pedigree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "exchange/pedigree_json.h"
#include "pedigree/invariants.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "pedigree_json_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sylvane::PedigreeJsonRead read = sylvane::ReadPedigreeJson(text);
  if (!read.pedigree) {
    if (read.error.empty()) Fail("refused without a message");
    return 0;
  }
  if (!sylvane::IsWellFormed(read.pedigree->grid)) Fail("read a grid that breaks the layout rules");
  const sylvane::PedigreeJsonRead again = sylvane::ReadPedigreeJson(sylvane::PedigreeJsonText(*read.pedigree));
  if (!again.pedigree) Fail("cannot read back what was written");
  if (!(*again.pedigree == *read.pedigree)) Fail("write and read changed the pedigree");
  return 0;
}
