// libFuzzer harness of the PED reader: any bytes either give a well-formed
// pedigree or a refusal with a message, and what is imported writes back
// to lines that import to the same pedigree.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "exchange/ped_file.h"
#include "pedigree/invariants.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "ped_reader_fuzz: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const sylvane::PedReadResult read = sylvane::ReadPedText(text);
  if (!read.ok) {
    if (read.message.empty()) Fail("refused without a message");
    if (!sylvane::GridIsEmpty(read.pedigree.grid)) Fail("refused but handed back persons");
    return 0;
  }
  if (!sylvane::IsWellFormed(read.pedigree.grid)) Fail("imported a grid that breaks the layout rules");
  const sylvane::PedWriteResult written = sylvane::WritePedText(read.pedigree);
  if (!written.ok) Fail("cannot write back what was imported");
  const sylvane::PedReadResult again = sylvane::ReadPedText(written.text);
  if (!again.ok) Fail("cannot import what was written");
  const sylvane::PedWriteResult rewritten = sylvane::WritePedText(again.pedigree);
  if (!rewritten.ok || rewritten.text != written.text) Fail("export, import, export changed the lines");
  return 0;
}
