// Writes a generated family as a PED file on standard output, for measuring
// the companion as a whole process on large families:
//   write_family_file loop-free PERSONS [SEED]   one loop-free family
//   write_family_file singles FAMILIES           that many one-person families
// The loop-free family is the one the benchmarks and the numerics tests
// compute (support/family_generator.h).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/family_generator.h"

int main(int argc, char** argv) {
  const std::string kind = argc > 1 ? argv[1] : "";
  const long count = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 0;
  if ((kind != "loop-free" && kind != "singles") || count < 1) {
    std::fprintf(stderr, "usage: write_family_file loop-free PERSONS [SEED] | singles FAMILIES\n");
    return 2;
  }
  std::string text;
  if (kind == "singles") {
    for (long k = 0; k < count; ++k) {
      text += "f" + std::to_string(k) + " 1 0 0 " + std::to_string(1 + k % 2) + " " + std::to_string(k % 3) + "\n";
    }
  } else {
    const std::uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 5;
    const sylvane::family::Family family = sylvane::test::LoopFreeFamily(static_cast<int>(count), seed);
    const auto id = [&](std::int32_t i) {
      return i == sylvane::family::kNoParent ? std::string("0") : family.persons[static_cast<std::size_t>(i)].id;
    };
    for (const sylvane::family::FamilyPerson& p : family.persons) {
      text += "big " + p.id + " " + id(p.father) + " " + id(p.mother) + " " + std::to_string(static_cast<int>(p.sex)) +
              " " + std::to_string(static_cast<int>(p.phenotype)) + "\n";
    }
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  return 0;
}
