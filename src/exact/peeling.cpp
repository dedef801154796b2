#include "exact/peeling.h"

#include <array>
#include <cstddef>

#include "exact/draw_laws.h"
#include "exact/family_plan.h"

namespace sylvane::exact {

namespace {

// The genotypes of a family's two parents: 3 × 3 combinations for a couple,
// 3 for a head without spouse (whose children draw both alleles from it).
constexpr std::size_t kCombinations = 9;

// Peels one grid under one mode. Each family is summed over its parents'
// genotype combinations:
// - upward, from the last family to the founder's, `up` of a head is the
//   probability that its spouse and everyone below agree with their
//   phenotypes given the head's genotype, the head's own agreement included;
// - downward, from the founder's family on, `out` of a head is the joint
//   probability of the head's genotype and of everything outside the part of
//   the tree below it agreeing.
// A person's genotype probabilities given that the tree is kept are then the
// normalized products of the two. The product over a family's other children
// is built from prefix and suffix products, never by division, so that a
// child whose every genotype is impossible is handled like any other.
template <int Mode>
class Peeler {
 public:
  explicit Peeler(const PedigreeGrid& grid) : plan_(grid) {
    const auto steps = plan_.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) PrepareStep(grid, i);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].kind != WalkStep::kSpouse) PrepareFamily(i);
    }
  }

  ExactModeResult Run() {
    const auto steps = plan_.Steps();
    for (std::size_t i = steps.size(); i-- > 0;) {
      if (steps[i].kind != WalkStep::kSpouse) PeelUp(i);
    }
    // The founder is drawn from its own working record, as a child of itself.
    const DrawnPerson founder = UndrawnRecord(step_[0].stored);
    step_[0].out = ChildGenotypeLaw<Mode>(founder, founder, founder);

    ExactModeResult result;
    result.mode = Mode;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (steps[i].kind != WalkStep::kSpouse) PeelDown(i);
    }
    const double likelihood = family_[0].total;
    result.likelihood = likelihood < 1.0 ? likelihood : 1.0;  // rounding may pass 1 by an ulp
    result.possible = likelihood > 0.0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      ExactPerson& person = result.persons[FamilyPlan::GridIndex(steps[i])];
      person.reached = true;
      if (!result.possible) continue;
      const Family& family = family_[steps[i].kind == WalkStep::kSpouse ? steps[i].parentA : i];
      if (family.total <= 0.0) continue;
      for (std::size_t g = 0; g < 3; ++g) person.probability[g] = step_[i].marginal[g] / family.total;
    }
    return result;
  }

 private:
  struct Step {
    Person stored;                     // the grid's record
    GenotypeLaw agree{};               // 1 where the genotype agrees with the phenotype, else 0
    std::array<DrawnPerson, 3> drawn;  // the working record once each genotype is drawn
    GenotypeLaw up{}, out{};           // heads only (see the class comment)
    GenotypeLaw marginal{};            // the joint probability of each genotype and a kept tree
    // A child's genotype law for each combination of its parents' genotypes
    // and, per combination, the probability of its own family given them.
    std::array<GenotypeLaw, kCombinations> law{};
    std::array<double, kCombinations> below{};
  };

  struct Family {
    int spouse = kNoSpouse;
    std::size_t combinations = 3;
    // The parents' own draws and agreement for each combination.
    std::array<double, kCombinations> weight{};
    double total = 0.0;  // the probability of a kept tree, summed over this family
  };

  // Combination c of a family: the head's genotype and the genotype of the
  // second parent (the spouse, or the head again).
  std::size_t HeadGenotype(const Family& f, std::size_t c) const { return f.spouse == kNoSpouse ? c : c / 3; }
  std::size_t SecondGenotype(const Family& f, std::size_t c) const { return f.spouse == kNoSpouse ? c : c % 3; }

  void PrepareStep(const PedigreeGrid& grid, std::size_t i) {
    const WalkStep& walkStep = plan_.Steps()[i];
    Step& step = step_[i];
    step.stored = grid.persons[FamilyPlan::GridIndex(walkStep)];
    for (int g = 0; g < 3; ++g) {
      const auto k = static_cast<std::size_t>(g);
      step.agree[k] = rules::Agrees<Mode>(step.stored, g) ? 1.0 : 0.0;
      step.drawn[k] = DrawnRecord<Mode>(step.stored, walkStep.kind, g);
    }
  }

  void PrepareFamily(std::size_t head) {
    Family& f = family_[head];
    f.spouse = plan_.SpouseOf(head);
    const Step& p = step_[head];
    const Step* second = &p;
    if (f.spouse != kNoSpouse) {
      f.combinations = kCombinations;
      // A spouse is drawn as a child of its partner's working record and of
      // its own undrawn one; an external spouse (the usual case) from its
      // own record alone.
      const Step& s = step_[static_cast<std::size_t>(f.spouse)];
      second = &s;
      const DrawnPerson undrawn = UndrawnRecord(s.stored);
      for (std::size_t gp = 0; gp < 3; ++gp) {
        const GenotypeLaw law = ChildGenotypeLaw<Mode>(undrawn, p.drawn[gp], undrawn);
        for (std::size_t gs = 0; gs < 3; ++gs) f.weight[3 * gp + gs] = p.agree[gp] * law[gs] * s.agree[gs];
      }
    } else {
      f.combinations = 3;
      for (std::size_t g = 0; g < 3; ++g) f.weight[g] = p.agree[g];
    }
    for (const std::uint8_t k : plan_.ChildrenOf(head)) {
      Step& child = step_[k];
      if (child.stored.external) {
        const GenotypeLaw own = OwnGenotypeLaw<Mode>(child.stored);
        for (std::size_t c = 0; c < f.combinations; ++c) child.law[c] = own;
        continue;
      }
      std::array<double, 3> fromA{}, fromB{};
      for (std::size_t g = 0; g < 3; ++g) {
        fromA[g] = PassChance<Mode>(p.drawn[g], child.stored);
        fromB[g] = PassChance<Mode>(second->drawn[g], child.stored);
      }
      for (std::size_t c = 0; c < f.combinations; ++c) {
        child.law[c] = TwoAlleles(fromA[HeadGenotype(f, c)], fromB[SecondGenotype(f, c)]);
      }
    }
  }

  void PeelUp(std::size_t head) {
    const Family& f = family_[head];
    std::array<double, kCombinations> product = f.weight;
    for (const std::uint8_t k : plan_.ChildrenOf(head)) {
      Step& child = step_[k];
      for (std::size_t c = 0; c < f.combinations; ++c) {
        const GenotypeLaw& law = child.law[c];
        child.below[c] = law[0] * child.up[0] + law[1] * child.up[1] + law[2] * child.up[2];
        product[c] *= child.below[c];
      }
    }
    GenotypeLaw& up = step_[head].up;
    up = {0.0, 0.0, 0.0};
    for (std::size_t c = 0; c < f.combinations; ++c) up[HeadGenotype(f, c)] += product[c];
  }

  void PeelDown(std::size_t head) {
    Family& f = family_[head];
    Step& p = step_[head];
    const auto children = plan_.ChildrenOf(head);
    // base: the combination with everything outside this family's subtree;
    // suffix[j]: the product over children j.. of their families.
    std::array<double, kCombinations> base{};
    for (std::size_t c = 0; c < f.combinations; ++c) base[c] = p.out[HeadGenotype(f, c)] * f.weight[c];
    std::array<std::array<double, kCombinations>, kSlots + 1> suffix;
    suffix[children.size()].fill(1.0);
    for (std::size_t j = children.size(); j-- > 0;) {
      const Step& child = step_[children[j]];
      for (std::size_t c = 0; c < f.combinations; ++c) suffix[j][c] = suffix[j + 1][c] * child.below[c];
    }

    std::array<double, kCombinations> prefix{};
    prefix.fill(1.0);
    for (std::size_t j = 0; j < children.size(); ++j) {
      Step& child = step_[children[j]];
      child.out = {0.0, 0.0, 0.0};
      for (std::size_t c = 0; c < f.combinations; ++c) {
        const double others = base[c] * prefix[c] * suffix[j + 1][c];
        for (std::size_t x = 0; x < 3; ++x) child.out[x] += others * child.law[c][x];
        prefix[c] *= child.below[c];
      }
    }

    p.marginal = {0.0, 0.0, 0.0};
    GenotypeLaw spouseMarginal{};
    f.total = 0.0;
    for (std::size_t c = 0; c < f.combinations; ++c) {
      const double joint = base[c] * suffix[0][c];
      p.marginal[HeadGenotype(f, c)] += joint;
      spouseMarginal[SecondGenotype(f, c)] += joint;
      f.total += joint;
    }
    if (f.spouse != kNoSpouse) step_[static_cast<std::size_t>(f.spouse)].marginal = spouseMarginal;
  }

  FamilyPlan plan_;
  std::array<Step, kMaxSteps> step_{};
  std::array<Family, kMaxSteps> family_{};
};

}  // namespace

template <int Mode>
ExactModeResult PeelPedigree(const PedigreeGrid& grid) {
  return Peeler<Mode>(grid).Run();
}

template ExactModeResult PeelPedigree<AutosomalRecessive>(const PedigreeGrid&);
template ExactModeResult PeelPedigree<AutosomalDominant>(const PedigreeGrid&);
template ExactModeResult PeelPedigree<XLinkedRecessive>(const PedigreeGrid&);
template ExactModeResult PeelPedigree<XLinkedDominant>(const PedigreeGrid&);

}  // namespace sylvane::exact
