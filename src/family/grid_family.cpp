/*
 * Turns a pedigree grid into a Family with its Model, making one person per step of a walk over
 * the grid. A step's position is also the person's index, so steps, persons and places run in
 * parallel and a step's parent numbers serve directly as links. Childless spouses are paired in a
 * second pass, and the embryo classes are added to the model last, if needed.
 */
#include "family/grid_family.h"

#include "exact/draw_laws.h"
#include "pedigree/invariants.h"
#include "simulation/family_walk.h"
#include "simulation/modes.h"

namespace sylvane::family {

namespace {

std::string PlaceId(int generation, int slot) { return std::to_string(generation) + "." + std::to_string(slot); }

// Any stored code but 0 and 1 becomes Unknown.
Sex SexOf(const Person& p) { return p.sex == 0 ? Sex::Male : p.sex == 1 ? Sex::Female : Sex::Unknown; }
Phenotype PhenotypeOf(const Person& p) {
  return p.phenotype == 0 ? Phenotype::Normal : p.phenotype == 1 ? Phenotype::Affected : Phenotype::Unknown;
}

std::array<GenotypeWeights, kFamilyModes> OwnPriors(const Person& p) {
  // The order is that of the mode numbers, 0 to 3.
  return {exact::OwnGenotypeLaw<AutosomalRecessive>(p), exact::OwnGenotypeLaw<AutosomalDominant>(p),
          exact::OwnGenotypeLaw<XLinkedRecessive>(p), exact::OwnGenotypeLaw<XLinkedDominant>(p)};
}

}  // namespace

void SetGridEmbryoClasses(Model& model) {
  for (int mode = 0; mode < kFamilyModes; ++mode) {
    auto& classes = model.penetrance[static_cast<std::size_t>(mode)];
    const Penetrance first = classes.count(1) != 0 ? classes.at(1) : DefaultPenetrance(mode);
    if (mode < 2) {
      classes[kGridEmbryoAffectedClass] = first;
      classes[kGridEmbryoNormalClass] = first;
      continue;
    }
    const auto& men = first.male;
    // With class 1 men at 0 and 1, the affected class gets 0, 1, 0 and the normal class 0, 1, 1.
    // Two copies then have probability 0 under either phenotype, since being normal has 1 - 1 = 0.
    classes[kGridEmbryoAffectedClass] = Penetrance{{men[0], men[1], 0.0}, men};
    classes[kGridEmbryoNormalClass] = Penetrance{{men[0], men[1], 1.0}, men};
  }
}

GridFamily FamilyFromGrid(const PedigreeGrid& grid, const std::string& name) {
  GridFamily result;
  if (!IsWellFormed(grid)) {
    result.error = "l'arbre ne suit pas les règles de disposition du pédigrée";
    return result;
  }
  const FamilyWalk walk(grid);
  const auto steps = walk.Steps();
  Family& family = result.family;
  family.name = name;
  family.persons.resize(steps.size());
  result.places.resize(steps.size());
  bool embryoClasses = false;
  std::vector<bool> hasChildren(steps.size(), false);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const WalkStep& step = steps[i];
    const Person& stored = grid.At(step.generation, step.slot);
    FamilyPerson& p = family.persons[i];
    p.id = PlaceId(step.generation, step.slot);
    p.sex = SexOf(stored);
    p.phenotype = PhenotypeOf(stored);
    result.places[i] = {step.generation, step.slot};
    if (p.sex == Sex::Unknown && p.phenotype != Phenotype::Unknown) {
      p.liabilityClass = p.phenotype == Phenotype::Affected ? kGridEmbryoAffectedClass : kGridEmbryoNormalClass;
      embryoClasses = true;
    }
    if (step.kind != WalkStep::kChild) {
      p.prior = OwnPriors(stored);
      continue;
    }
    // A child of the couple the walk draws it from: the head and its spouse.
    FamilyPerson& a = family.persons[step.parentA];
    // Both parents' sexes are read below, so their steps must come before the child's.
    FamilyPerson& b = family.persons[step.parentB];
    hasChildren[step.parentA] = hasChildren[step.parentB] = true;
    const bool aFather = a.sex == Sex::Male && b.sex == Sex::Female;
    const bool bFather = b.sex == Sex::Male && a.sex == Sex::Female;
    if (!aFather && !bFather) {
      std::string error = "le couple " + a.id + " et " + b.id + " a des enfants sans être un homme et une femme";
      // a and b refer into result, so the sentence is built before this reset destroys them.
      result = GridFamily{};
      result.error = std::move(error);
      return result;
    }
    p.father = aFather ? step.parentA : step.parentB;
    p.mother = aFather ? step.parentB : step.parentA;
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // Whether a couple has children is known only once every step has been seen. For a spouse step
    // parentA is the partner, and the link is set both ways.
    if (steps[i].kind != WalkStep::kSpouse || hasChildren[i]) continue;
    family.persons[i].partner = steps[i].parentA;
    family.persons[steps[i].parentA].partner = static_cast<std::int32_t>(i);
  }
  if (embryoClasses) SetGridEmbryoClasses(result.model);
  return result;
}

}  // namespace sylvane::family
