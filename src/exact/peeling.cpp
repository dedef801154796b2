#include "exact/peeling.h"

#include <array>
#include <cstddef>

#include "exact/draw_laws.h"
#include "exact/family_plan.h"

namespace sylvane::exact {

namespace {

constexpr std::size_t kCombinations = 9;

// The genotype combinations of a family's two parents: the head's genotype
// times that of the second parent, the spouse (Second = 3) or, for a head
// without spouse whose children draw both alleles from it, the head again
// (Second = 1). Fixed at compile time, so that the loops over them unroll.
template <std::size_t Second>
struct Parents {
  static constexpr std::size_t kCount = 3 * Second;
  static constexpr std::size_t Head(std::size_t c) { return c / Second; }
  static constexpr std::size_t SecondGenotype(std::size_t c) { return Second == 1 ? c : c % Second; }
};
using Couple = Parents<3>;
using Single = Parents<1>;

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
    ForEachHead([this](std::size_t head, auto parents) { PrepareFamily(head, parents); });
  }

  ExactModeResult Run() {
    const auto steps = plan_.Steps();
    ForEachHeadBackwards([this](std::size_t head, auto parents) { PeelUp(head, parents); });
    // The founder is drawn from its own working record, as a child of itself.
    const DrawnPerson founder = UndrawnRecord(step_[0].stored);
    step_[0].out = ChildGenotypeLaw<Mode>(founder, founder, founder);
    ForEachHead([this](std::size_t head, auto parents) { PeelDown(head, parents); });

    ExactModeResult result;
    result.mode = Mode;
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
    // The parents' own draws and agreement for each combination.
    std::array<double, kCombinations> weight{};
    double total = 0.0;  // the probability of a kept tree, summed over this family
  };

  // Calls f(head, Couple or Single) for every head, in the walk's order.
  template <class F>
  void ForEachHead(F f) {
    const auto steps = plan_.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) CallForHead(i, f);
  }
  template <class F>
  void ForEachHeadBackwards(F f) {
    for (std::size_t i = plan_.Steps().size(); i-- > 0;) CallForHead(i, f);
  }
  template <class F>
  void CallForHead(std::size_t i, F& f) {
    if (plan_.Steps()[i].kind == WalkStep::kSpouse) return;
    if (plan_.SpouseOf(i) == kNoSpouse) {
      f(i, Single{});
    } else {
      f(i, Couple{});
    }
  }

  void PrepareStep(const PedigreeGrid& grid, std::size_t i) {
    const WalkStep& walkStep = plan_.Steps()[i];
    Step& step = step_[i];
    step.stored = grid.persons[FamilyPlan::GridIndex(walkStep)];
    for (int g = 0; g < 3; ++g) {
      const auto k = static_cast<std::size_t>(g);
      step.agree[k] = rules::Agrees<Mode>(step.stored, g) ? 1.0 : 0.0;
      RecordDrawn<Mode>(step.drawn[k], step.stored, walkStep.kind, g);
    }
  }

  template <class P>
  void PrepareFamily(std::size_t head, P) {
    Family& f = family_[head];
    f.spouse = plan_.SpouseOf(head);
    const Step& p = step_[head];
    const Step& second = f.spouse == kNoSpouse ? p : step_[static_cast<std::size_t>(f.spouse)];
    if constexpr (P::kCount == kCombinations) {
      // A spouse is drawn as a child of its partner's working record and of
      // its own undrawn one; an external spouse (the usual case) from its
      // own record alone.
      const DrawnPerson undrawn = UndrawnRecord(second.stored);
      std::array<GenotypeLaw, 3> law;
      if (second.stored.external) {
        law.fill(OwnGenotypeLaw<Mode>(second.stored));
      } else {
        for (std::size_t g = 0; g < 3; ++g) law[g] = ChildGenotypeLaw<Mode>(undrawn, p.drawn[g], undrawn);
      }
      for (std::size_t c = 0; c < P::kCount; ++c) {
        f.weight[c] = p.agree[P::Head(c)] * law[P::Head(c)][P::SecondGenotype(c)] * second.agree[P::SecondGenotype(c)];
      }
    } else {
      for (std::size_t c = 0; c < P::kCount; ++c) f.weight[c] = p.agree[c];
    }
    for (const std::uint8_t k : plan_.ChildrenOf(head)) {
      Step& child = step_[k];
      if (child.stored.external) {
        const GenotypeLaw own = OwnGenotypeLaw<Mode>(child.stored);
        for (std::size_t c = 0; c < P::kCount; ++c) child.law[c] = own;
        continue;
      }
      std::array<double, 3> fromA{}, fromB{};
      for (std::size_t g = 0; g < 3; ++g) {
        fromA[g] = PassChance<Mode>(p.drawn[g], child.stored);
        fromB[g] = PassChance<Mode>(second.drawn[g], child.stored);
      }
      for (std::size_t c = 0; c < P::kCount; ++c) {
        child.law[c] = TwoAlleles(fromA[P::Head(c)], fromB[P::SecondGenotype(c)]);
      }
    }
  }

  template <class P>
  void PeelUp(std::size_t head, P) {
    const Family& f = family_[head];
    std::array<double, kCombinations> product = f.weight;
    for (const std::uint8_t k : plan_.ChildrenOf(head)) {
      Step& child = step_[k];
      for (std::size_t c = 0; c < P::kCount; ++c) {
        const GenotypeLaw& law = child.law[c];
        child.below[c] = law[0] * child.up[0] + law[1] * child.up[1] + law[2] * child.up[2];
        product[c] *= child.below[c];
      }
    }
    GenotypeLaw& up = step_[head].up;
    up = {0.0, 0.0, 0.0};
    for (std::size_t c = 0; c < P::kCount; ++c) up[P::Head(c)] += product[c];
  }

  template <class P>
  void PeelDown(std::size_t head, P) {
    Family& f = family_[head];
    Step& p = step_[head];
    const auto children = plan_.ChildrenOf(head);
    // base: the combination with everything outside this family's subtree;
    // suffix[j]: the product over children j.. of their families.
    std::array<double, P::kCount> base;
    for (std::size_t c = 0; c < P::kCount; ++c) base[c] = p.out[P::Head(c)] * f.weight[c];
    std::array<std::array<double, P::kCount>, kSlots + 1> suffix;
    suffix[children.size()].fill(1.0);
    for (std::size_t j = children.size(); j-- > 0;) {
      const Step& child = step_[children[j]];
      for (std::size_t c = 0; c < P::kCount; ++c) suffix[j][c] = suffix[j + 1][c] * child.below[c];
    }

    std::array<double, P::kCount> prefix;
    prefix.fill(1.0);
    for (std::size_t j = 0; j < children.size(); ++j) {
      Step& child = step_[children[j]];
      GenotypeLaw out{0.0, 0.0, 0.0};
      for (std::size_t c = 0; c < P::kCount; ++c) {
        const double others = base[c] * prefix[c] * suffix[j + 1][c];
        out[0] += others * child.law[c][0];
        out[1] += others * child.law[c][1];
        out[2] += others * child.law[c][2];
        prefix[c] *= child.below[c];
      }
      child.out = out;
    }

    GenotypeLaw ofHead{0.0, 0.0, 0.0}, ofSecond{0.0, 0.0, 0.0};
    double total = 0.0;
    for (std::size_t c = 0; c < P::kCount; ++c) {
      const double joint = base[c] * suffix[0][c];
      ofHead[P::Head(c)] += joint;
      ofSecond[P::SecondGenotype(c)] += joint;
      total += joint;
    }
    p.marginal = ofHead;
    f.total = total;
    if (f.spouse != kNoSpouse) step_[static_cast<std::size_t>(f.spouse)].marginal = ofSecond;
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
