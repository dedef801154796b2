#pragma once
// A grid of the archive as a family. Persons are named "g.s" by where they
// stand, as the PED export names them; the founder couple and every
// married-in spouse are founders whose genotype prior under each mode is
// what the rules draw for them from their own record (their "Proba hétéro"
// and phenotype); penetrance is complete, as the rules' acceptance is. A
// married-in spouse of a childless couple is its partner's `partner`.
//
// An embryo of known phenotype is tested by the rules like a man under the
// X-linked modes (affected means one copy, normal none, whatever the sex it
// turns out to have). It keeps that meaning here through two liability
// classes of its own, above those files and options may use, whose
// penetrance follows from class 1's (SetGridEmbryoClasses).
//
// The family calculation of such a family gives the grid's exact numbers,
// but for one case the rules themselves treat apart: under the X-linked
// dominant mode an affected woman of the family drawn with two copies
// passes the allele with 100 minus half her stored carrier risk percent
// rather than always (a stored risk of 0 or 1 leaves no difference).

#include <string>
#include <utility>
#include <vector>

#include "family/family.h"
#include "family/model.h"
#include "pedigree/pedigree.h"

namespace sylvane::family {

inline constexpr int kGridEmbryoAffectedClass = 1001;
inline constexpr int kGridEmbryoNormalClass = 1002;

struct GridFamily {
  std::string error;  // why the grid cannot be a family (French); the rest is then empty
  Family family;
  Model model;
  // The place (generation, slot) of each person of the family.
  std::vector<std::pair<int, int>> places;

  bool ok() const { return error.empty(); }
};

// The family of a grid that keeps the layout rules; refused when a couple
// with children is not a man and a woman (the rules would pass both
// partners' alleles as a mother's) or the grid breaks the layout rules.
// The family is named `name`.
GridFamily FamilyFromGrid(const PedigreeGrid& grid, const std::string& name);

// Gives the grid's embryo classes their penetrance from class 1 of each
// mode: under the autosomal modes class 1's own, under the X-linked ones
// the men's values for one copy and none, and for two copies (a daughter)
// 0 when affected and 1 when normal. Called again once class 1 changes.
void SetGridEmbryoClasses(Model& model);

}  // namespace sylvane::family
