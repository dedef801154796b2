#include <cctype>
#include <string>

#include "exchange/ped_file.h"
#include "pedigree/invariants.h"
#include "pedigree/layout.h"

namespace sylvane {
namespace {

std::string PersonId(int generation, int slot) {
  return std::to_string(generation) + "." + std::to_string(slot);
}

// PED codes: sex 1 male, 2 female, 0 unknown; affection 1 unaffected,
// 2 affected, 0 unknown.
int PedSex(const Person& person) { return person.sex == 0 ? 1 : person.sex == 1 ? 2 : 0; }
int PedAffection(const Person& person) {
  return person.phenotype == 0 ? 1 : person.phenotype == 1 ? 2 : 0;
}

// The partners of a couple as father and mother: the man is the father, the
// woman the mother. False for two men, two women, or a partner of unknown
// sex (an embryo), which PED cannot write as a parent.
bool FatherAndMother(const PedigreeGrid& grid, int generation, int slot, int& father, int& mother) {
  const Person& a = grid.At(generation, slot);
  const Person& b = grid.At(generation, slot + 1);
  if (a.sex == 0 || b.sex == 1) {
    father = slot;
    mother = slot + 1;
  } else {
    father = slot + 1;
    mother = slot;
  }
  return grid.At(generation, father).sex == 0 && grid.At(generation, mother).sex == 1;
}

}  // namespace

std::string PedFamilyId(const Pedigree& pedigree) {
  std::string id;
  for (char c : Utf8FromCp437(pedigree.Name())) {
    if (!std::isspace(static_cast<unsigned char>(c))) id += c;
  }
  if (id.empty()) return "famille";
  // A line that begins with '#' is a comment to the reader.
  if (id[0] == '#') id[0] = '_';
  return id;
}

PedWriteResult WritePedText(const Pedigree& pedigree) {
  PedWriteResult result;
  const PedigreeGrid& grid = pedigree.grid;
  if (auto fault = FindLayoutFault(grid)) {
    result.message = "l'arbre ne suit pas les règles de disposition (génération " +
                     std::to_string(fault->generation) + ")";
    return result;
  }
  const std::string family = PedFamilyId(pedigree);
  std::string text;
  for (int g = 1; g <= kGenerations; ++g) {
    for (int s = 1; s <= kSlots && grid.At(g, s).present; ++s) {
      const Person& person = grid.At(g, s);
      std::string father = "0";
      std::string mother = "0";
      int parent = 0;
      if (!person.external && ParentSlot(grid, g, s, parent)) {
        // The family of (g - 1, parent) is that of the couple it heads: the
        // founder with its spouse, or a married blood relative with the
        // spouse in the next slot.
        int f = 0;
        int m = 0;
        if (!FatherAndMother(grid, g - 1, parent, f, m)) {
          result.message = "le couple " + PersonId(g - 1, parent) + " et " + PersonId(g - 1, parent + 1) +
                           " ne peut pas s'écrire en père et mère (il faut un homme et une femme)";
          return result;
        }
        father = PersonId(g - 1, f);
        mother = PersonId(g - 1, m);
      }
      text += family + " " + PersonId(g, s) + " " + father + " " + mother + " " +
              std::to_string(PedSex(person)) + " " + std::to_string(PedAffection(person)) + "\n";
    }
  }
  result.ok = true;
  result.text = std::move(text);
  return result;
}

}  // namespace sylvane
