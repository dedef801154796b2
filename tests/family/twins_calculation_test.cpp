// Twins and adoption in the family calculation, against an enumeration of
// every person's genotype written here on its own: its own founder law,
// transmission and penetrance, and monozygotic twins tied by requiring their
// genotypes equal (the co-twin's genotype is then not drawn again).

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "family/calculation.h"
#include "family/check.h"

namespace sylvane::family {
namespace {

// ---- The reference enumeration ----------------------------------------

struct Reference {
  // Sum of the weights of all assignments in which tied persons have equal genotypes.
  double likelihood = 0.0;
  // One row per person, indexed by copies. The entry for 2 copies stays 0 for a man under the
  // X-linked modes, as he is never given that state.
  std::vector<std::array<double, 3>> probabilities;
};

// P(one allele transmitted is the disease allele) by a parent of `copies`
// on the autosomes or a woman's X.
double PassOn(int copies) { return copies / 2.0; }

// The law of a single allele, for someone with one X: copies is 0 or 1, and pA is the chance that
// the allele is the disease one.
double Law(int copies, double pA) {
  if (copies == 0) return (1 - pA);
  return pA;
}

// P(child copies | father copies, mother copies) with no new mutation.
double Transmit(int mode, Sex childSex, int child, int father, int mother) {
  const double fromMother = PassOn(mother);
  if (mode >= 2 && childSex == Sex::Male) return Law(child, fromMother);  // the Y from the father
  const double fromFather = mode >= 2 ? father : PassOn(father);    // an X-linked father gives his one X
  // The two parental alleles are independent, and exactly one copy is what remains. For an
  // autosomal father with 1 copy and mother with 2: none = 0, two = 1/2, so one copy has 1/2.
  const double none = (1 - fromFather) * (1 - fromMother);
  const double two = fromFather * fromMother;
  return child == 0 ? none : child == 2 ? two : 1 - none - two;
}

// Random mating at allele frequency q. At the 0.02 used below, a woman has 0.9604, 0.0392 and
// 0.0004 for 0, 1 and 2 copies, and an X-linked man carries with 0.02.
double Founder(int mode, Sex sex, int copies, double q) {
  if (mode >= 2 && sex == Sex::Male) return copies == 0 ? 1 - q : q;
  return copies == 0 ? (1 - q) * (1 - q) : copies == 1 ? 2 * q * (1 - q) : q * q;
}

// Sets the range of each digit in Enumerate, and with it the valid indices into the penetrance
// arrays.
int States(int mode, Sex sex) { return mode >= 2 && sex == Sex::Male ? 2 : 3; }

// Under the autosomal modes men are read from the female array as well, since it has an entry for
// each of their three genotypes. A normal phenotype takes the complement of the penetrance, an
// unknown one the neutral factor 1.
double PhenotypeFactor(const FamilyPerson& p, int mode, int copies, const Model& model) {
  const Penetrance& pen = *model.Find(mode, p.liabilityClass);
  const double affected = mode >= 2 && p.sex == Sex::Male ? pen.male[static_cast<std::size_t>(copies)]
                                                          : pen.female[static_cast<std::size_t>(copies)];
  return p.phenotype == Phenotype::Affected ? affected : p.phenotype == Phenotype::Normal ? 1 - affected : 1.0;
}

// `tied[i]`: the person whose genotype person i shares (itself when none);
// `founder[i]`: taken as a founder whatever its parent links.
Reference Enumerate(const Family& family, const Model& model, int mode, const std::vector<int>& tied,
                    const std::vector<bool>& founder) {
  const std::size_t n = family.size();
  Reference ref;
  ref.probabilities.assign(n, {0, 0, 0});
  std::vector<int> g(n, 0);
  for (;;) {
    bool consistent = true;
    // Assignments where a person differs from the one they are tied to are left out entirely. An
    // untied person is compared with themselves and always passes.
    for (std::size_t i = 0; i < n; ++i) consistent = consistent && g[i] == g[static_cast<std::size_t>(tied[i])];
    if (consistent) {
      double w = 1.0;
      for (std::size_t i = 0; i < n; ++i) {
        const FamilyPerson& p = family.persons[i];
        // Tied twins come from one draw, so only the one tied to themselves gets a founder or
        // transmission factor. If twins with one copy each have a carrier and a non-carrier as
        // parents, the draw counts 1/2 once; counting it for both would give 1/4.
        if (tied[i] == static_cast<int>(i)) {
          // The founder flag wins over the parent links, which lets the adoption test keep the
          // links in the family and still cut the transmission.
          w *= founder[i] || p.father == kNoParent
                   ? Founder(mode, p.sex, g[i], model.alleleFrequency)
                   : Transmit(mode, p.sex, g[i], g[static_cast<std::size_t>(p.father)],
                              g[static_cast<std::size_t>(p.mother)]);
        }
        // Outside the condition on purpose: each twin's phenotype is evidence of its own. At a
        // penetrance of 0.8, an affected and an unaffected twin who carry give 0.8 x 0.2 = 0.16.
        w *= PhenotypeFactor(p, mode, g[i], model);
      }
      ref.likelihood += w;
      for (std::size_t i = 0; i < n; ++i) ref.probabilities[i][static_cast<std::size_t>(g[i])] += w;
    }
    // Moves to the next assignment, person 0 changing fastest, and carries over whenever a digit
    // passes its number of states. Inconsistent assignments must advance too, so this stays
    // outside the `if`.
    std::size_t d = 0;
    for (; d < n; ++d) {
      if (++g[d] < States(mode, family.persons[d].sex)) break;
      g[d] = 0;
    }
    if (d == n) break;
  }
  // Turns joint weights into probabilities given all phenotypes. This needs at least one
  // consistent assignment of nonzero weight.
  for (auto& row : ref.probabilities) {
    for (double& x : row) x /= ref.likelihood;
  }
  return ref;
}

// The starting point in which everyone is their own representative. Tests then set tied[3] = 2 to
// make the second twin follow the first.
std::vector<int> Untied(std::size_t n) {
  std::vector<int> tied(n);
  for (std::size_t i = 0; i < n; ++i) tied[i] = static_cast<int>(i);
  return tied;
}

// ---- Families -----------------------------------------------------------

FamilyPerson Person(std::string id, Sex sex, Phenotype phenotype, int father = kNoParent, int mother = kNoParent) {
  FamilyPerson p;
  p.id = std::move(id);
  p.sex = sex;
  p.phenotype = phenotype;
  p.father = father;
  p.mother = mother;
  return p;
}

constexpr Phenotype kA = Phenotype::Affected;
constexpr Phenotype kN = Phenotype::Normal;
constexpr Phenotype kU = Phenotype::Unknown;
constexpr Sex kM = Sex::Male;
constexpr Sex kF = Sex::Female;

// Parents 0 and 1; twins 2 and 3 of sexes a and b; a sib 4; a child 6 of
// the second twin (3) with a spouse 5 of the right sex.
Family Sibship(Sex a, Phenotype pa, Sex b, Phenotype pb, Zygosity zygosity) {
  Family f;
  f.name = "jumeaux";
  f.persons = {Person("père", kM, kU), Person("mère", kF, kU), Person("J1", a, pa, 0, 1), Person("J2", b, pb, 0, 1),
               Person("frère", kM, kN, 0, 1), Person("conjoint", b == kM ? kF : kM, kU)};
  // The father's index comes first, so the second twin is passed as father or as mother according
  // to sex b, with the spouse in the other place.
  f.persons.push_back(b == kM ? Person("enfant", kF, kU, 3, 5) : Person("enfant", kF, kU, 5, 3));
  f.twins.push_back({{2, 3}, zygosity});
  return f;
}

// Sets the penetrance for one mode only, so a test must calculate under the same mode it passes
// here. The male values matter for modes 2 and 3 alone.
Model WithPenetrance(int mode, GenotypeWeights female, std::array<double, 2> male = {0, 1}) {
  Model model;
  model.alleleFrequency = 0.02;
  model.penetrance[static_cast<std::size_t>(mode)][1] = Penetrance{female, male};
  return model;
}

void ExpectAgrees(const FamilyModeResult& result, const Reference& ref, const Family& family) {
  ASSERT_TRUE(result.possible);
  // A ratio makes the tolerance relative. The likelihood is a product of several small factors,
  // and an absolute 1e-12 would be looser the smaller it is.
  EXPECT_NEAR(result.likelihood / ref.likelihood, 1.0, 1e-12);
  for (std::size_t i = 0; i < family.size(); ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      EXPECT_NEAR(result.probabilities[i][c], ref.probabilities[i][c], 1e-12) << family.persons[i].id << " " << c;
    }
  }
}

// No expected numbers are stored: they come from Enumerate, run on the same family and model.
struct TwinCase {
  const char* name;
  int mode;
  Model model;
  Family family;
};

// The same enumeration serves both kinds of twins. Identical ones are tied, while dizygotic ones
// remain untied and so are treated like any two children of the couple.
TEST(Twins, MonozygoticTwinsAreOneGenotypeAndDizygoticOnesOrdinarySibs) {
  const std::vector<TwinCase> cases = {
      {"dominant 80 %", 1, WithPenetrance(1, {0, 0.8, 0.8}), Sibship(kM, kA, kM, kN, Zygosity::Monozygotic)},
      {"récessif, un jumeau atteint", 0, WithPenetrance(0, {0.01, 0.02, 0.9}),
       Sibship(kF, kA, kF, kU, Zygosity::Monozygotic)},
      {"lié à l'X, fils jumeaux", 2, WithPenetrance(2, {0, 0.1, 0.8}, {0, 0.7}),
       Sibship(kM, kA, kM, kN, Zygosity::Monozygotic)},
      {"lié à l'X, filles jumelles", 3, WithPenetrance(3, {0.01, 0.6, 0.9}, {0.01, 0.9}),
       Sibship(kF, kN, kF, kA, Zygosity::Monozygotic)},
      {"dominant, faux jumeaux", 1, WithPenetrance(1, {0, 0.8, 0.8}), Sibship(kM, kA, kM, kN, Zygosity::Dizygotic)},
      {"lié à l'X, faux jumeaux de sexes différents", 2, WithPenetrance(2, {0, 0.1, 0.8}, {0, 0.7}),
       Sibship(kM, kA, kF, kN, Zygosity::Dizygotic)},
  };
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(CheckFamily(c.family).has_value());
    const int modes[] = {c.mode};
    const FamilyCalculation calculation = CalculateFamily(c.family, c.model, modes);
    ASSERT_TRUE(calculation.ok()) << calculation.error;
    std::vector<int> tied = Untied(c.family.size());
    if (c.family.twins[0].zygosity == Zygosity::Monozygotic) tied[3] = 2;
    const Reference ref = Enumerate(c.family, c.model, c.mode, tied, std::vector<bool>(c.family.size(), false));
    ExpectAgrees(calculation.modes[0], ref, c.family);
    // A mixture is reported only where zygosity is unknown, which no case here has.
    EXPECT_TRUE(calculation.twinMixtures.empty());
    if (tied[3] == 2) {
      // Compared without a tolerance: identical twins share one genotype, so their rows must match
      // exactly and not merely closely.
      EXPECT_EQ(calculation.modes[0].probabilities[2], calculation.modes[0].probabilities[3]);
    }
  }
}

TEST(Twins, TheUnaffectedIdenticalTwinOfAnAffectedPersonCarriesUnderADominantDisease) {
  const Model model = WithPenetrance(1, {0, 0.8, 0.8});
  const int modes[] = {1};
  const FamilyCalculation mz = CalculateFamily(Sibship(kM, kA, kM, kN, Zygosity::Monozygotic), model, modes);
  const FamilyCalculation dz = CalculateFamily(Sibship(kM, kA, kM, kN, Zygosity::Dizygotic), model, modes);
  ASSERT_TRUE(mz.ok() && dz.ok());
  const GenotypeWeights twin = mz.modes[0].probabilities[3];
  EXPECT_NEAR(twin[1] + twin[2], 1.0, 1e-15);  // no phenocopy: the affected twin carries, so does the other
  // The risk follows from the genotype alone, not from his being unaffected: 1 and 2 copies both
  // have penetrance 0.8, and he certainly has one of them.
  EXPECT_NEAR(mz.modes[0].affectedRisk[3], 0.8, 1e-12);
  const GenotypeWeights sib = dz.modes[0].probabilities[3];
  EXPECT_LT(sib[1] + sib[2], 0.2);  // an unaffected ordinary sib: about (1/2 x 0.2) / (1/2 x 0.2 + 1/2)
  // The unaffected twin's child: one chance in two, with a little more from
  // the spouse (q = 0.02), against far less for the child of an ordinary sib.
  const GenotypeWeights child = mz.modes[0].probabilities[6];
  // With one copy in the twin, the child escapes with 1/2 x 0.98 = 0.49, hence about 0.51 of
  // carrying. The tolerance leaves room for the rare twin with two copies.
  EXPECT_NEAR(child[1] + child[2], 0.5, 0.02);
  // The ordinary sib carries with about 1/6 and passes the allele on half the time; with the
  // spouse's 0.02 that makes roughly 0.10.
  EXPECT_LT(dz.modes[0].probabilities[6][1] + dz.modes[0].probabilities[6][2], 0.15);
}

TEST(Twins, UnknownZygosityIsTheMixtureOfBothCalculations) {
  struct MixtureCase {
    const char* name;
    Family family;
    // `given` is what the caller passes as the probability of identical twins; `p` is the one the
    // calculation must end up using.
    std::optional<double> given;
    double p;
    TwinMixture::Rule rule;
  };
  // The last case passes 0.3 but expects 0: twins of different sexes cannot be identical, so the
  // given value must be overridden.
  const std::vector<MixtureCase> cases = {
      {"même sexe, règle de Weinberg", Sibship(kM, kA, kM, kN, Zygosity::Unknown), std::nullopt, 0.5,
       TwinMixture::Rule::Weinberg},
      {"même sexe, probabilité donnée", Sibship(kF, kA, kF, kN, Zygosity::Unknown), 0.3, 0.3,
       TwinMixture::Rule::Given},
      {"sexes différents", Sibship(kM, kA, kF, kN, Zygosity::Unknown), 0.3, 0.0, TwinMixture::Rule::DifferentSexes},
  };
  for (const int mode : {1, 2}) {
    const Model model = WithPenetrance(mode, {0, 0.8, 0.8}, {0, 0.7});
    for (const MixtureCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      const int modes[] = {mode};
      const FamilyCalculation calculation = CalculateFamily(c.family, model, modes, {}, c.given);
      ASSERT_TRUE(calculation.ok()) << calculation.error;
      ASSERT_EQ(calculation.twinMixtures.size(), 1u);
      EXPECT_EQ(calculation.twinMixtures[0].group, 0u);
      EXPECT_EQ(calculation.twinMixtures[0].mzProbability, c.p);
      EXPECT_EQ(calculation.twinMixtures[0].rule, c.rule);
      std::vector<int> tied = Untied(c.family.size());
      const std::vector<bool> noFounder(c.family.size(), false);
      // Must run before tied[3] is set, while the twins are still independent draws.
      const Reference dz = Enumerate(c.family, model, mode, tied, noFounder);
      tied[3] = 2;
      // Starts as the dizygotic answer and stays so when p is 0, where the tied enumeration would
      // have no weight in the mixture.
      Reference mixed = dz;
      if (c.p > 0) {
        const Reference mz = Enumerate(c.family, model, mode, tied, noFounder);
        // Each hypothesis weighs in with its prior times its likelihood, so the phenotypes shift
        // the odds of being identical. With p = 0.3 and likelihoods 0.02 and 0.01, a = 0.006 and b
        // = 0.007: the identical share rises from 0.30 to about 0.46.
        const double a = c.p * mz.likelihood;
        const double b = (1 - c.p) * dz.likelihood;
        mixed.likelihood = a + b;
        for (std::size_t i = 0; i < c.family.size(); ++i) {
          for (std::size_t g = 0; g < 3; ++g) {
            mixed.probabilities[i][g] = (a * mz.probabilities[i][g] + b * dz.probabilities[i][g]) / (a + b);
          }
        }
      }
      ExpectAgrees(calculation.modes[0], mixed, c.family);
    }
  }
}

// Each family breaks one rule and is otherwise valid, so the message expected is the one for that
// rule. The texts are compared whole, names included.
TEST(Twins, RefusalsNameThePersons) {
  const Model model;
  const int modes[] = {1};
  Family differentSex = Sibship(kM, kA, kF, kN, Zygosity::Monozygotic);
  Family differentParents = Sibship(kM, kA, kM, kN, Zygosity::Dizygotic);
  // Person 6 is the child of 3 and 5, whereas person 2 is the child of 0 and 1.
  differentParents.twins[0].members = {2, 6};
  Family twice = Sibship(kM, kA, kM, kN, Zygosity::Dizygotic);
  // Persons 4 and 2 are brothers and would make a valid pair; the only trouble is that 2 already
  // belongs to the first group.
  twice.twins.push_back({{4, 2}, Zygosity::Dizygotic});
  Family alone = Sibship(kM, kA, kM, kN, Zygosity::Dizygotic);
  alone.twins[0].members = {2};
  Family outside = Sibship(kM, kA, kM, kN, Zygosity::Dizygotic);
  // The family has 7 persons, so 70 is no valid index and the message cannot name anyone.
  outside.twins[0].members = {2, 70};
  Family adoptedOne = Sibship(kM, kA, kM, kN, Zygosity::Monozygotic);
  adoptedOne.persons[3].adopted = Adoption::In;
  const std::vector<std::pair<Family, std::string>> cases = {
      {differentSex, "les vrais jumeaux « J1 » et « J2 » doivent être du même sexe"},
      {differentParents, "les jumeaux « J1 » et « enfant » doivent avoir le même père et la même mère dans la famille"},
      {twice, "« J1 » est deux fois parmi les jumeaux"},
      {alone, "le groupe de jumeaux de « J1 » doit compter au moins deux personnes"},
      {outside, "un groupe de jumeaux nomme une personne qui n'est pas dans la famille"},
      {adoptedOne, "les jumeaux « J1 » et « J2 » doivent être adoptés tous les deux ou aucun"},
  };
  for (const auto& [family, message] : cases) {
    // CheckFamily returns nothing for a valid family; the empty string then fails the comparison
    // instead of reading an empty optional.
    EXPECT_EQ(CheckFamily(family).value_or(""), message);
    const FamilyCalculation calculation = CalculateFamily(family, model, modes);
    // CalculateFamily runs into the same refusal and wraps it in a prefix and a full stop, with no
    // modes filled in.
    EXPECT_EQ(calculation.error, "Jumeaux : " + message + ".");
    EXPECT_TRUE(calculation.modes.empty());
  }
  Family triplets = Sibship(kM, kA, kM, kN, Zygosity::Unknown);
  // All three are sons of 0 and 1, so the group is well formed and CheckFamily accepts it. It is
  // CalculateFamily that refuses, and only while the zygosity is unknown, as the next lines show.
  triplets.twins[0].members = {2, 3, 4};
  EXPECT_FALSE(CheckFamily(triplets).has_value());
  EXPECT_EQ(CalculateFamily(triplets, model, modes).error,
            "Les jumeaux de « J1 » sont plus de deux et de zygotie inconnue : la famille n'est calculée que si l'on "
            "dit s'ils sont vrais ou faux jumeaux.");
  triplets.twins[0].zygosity = Zygosity::Monozygotic;
  EXPECT_TRUE(CalculateFamily(triplets, model, modes).ok());
  // NaN is included because it compares false with both bounds: a test written as p < 0 or p > 1
  // would let it through.
  for (const double p : {-0.1, 1.5, std::nan("")}) {
    EXPECT_EQ(CalculateFamily(Sibship(kM, kA, kM, kN, Zygosity::Unknown), model, modes, {}, p).error,
              "La probabilité que des jumeaux soient de vrais jumeaux doit être comprise entre 0 et 1.");
  }
}

TEST(Adoption, AnAdoptedInPersonIsAFounderAndAnAdoptedOutOneAnOrdinaryChild) {
  struct AdoptionCase {
    const char* name;
    int person;
    Adoption adopted;
  };
  // Person 4 has no descendants, while person 3 has child 6, so the second case also checks that
  // an adopted person still transmits to their own child.
  const std::vector<AdoptionCase> cases = {
      {"adopté dans la famille", 4, Adoption::In},
      {"adopté dans la famille, avec un enfant", 3, Adoption::In},
      {"adopté hors de la famille", 4, Adoption::Out},
  };
  for (const int mode : {0, 1, 2, 3}) {
    const Model model = WithPenetrance(mode, {0.05, 0.7, 0.9}, {0.05, 0.8});
    for (const AdoptionCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
      Family family = Sibship(kM, kA, kM, kN, Zygosity::Dizygotic);
      // One twin adopted without the other is refused, so the group has to go before person 3 can
      // be adopted alone.
      family.twins.clear();
      // An affected sib is strong evidence about the parents and the other children. That makes a
      // transmission wrongly kept or wrongly cut show up in everyone's numbers.
      family.persons[4].phenotype = kA;
      family.persons[static_cast<std::size_t>(c.person)].adopted = c.adopted;
      // The same family without the adoptive link: the person's parents
      // left out for adoption in, nothing changed for adoption out.
      Family without = family;
      without.persons[static_cast<std::size_t>(c.person)].adopted = Adoption::None;
      if (c.adopted == Adoption::In) {
        without.persons[static_cast<std::size_t>(c.person)].father = kNoParent;
        without.persons[static_cast<std::size_t>(c.person)].mother = kNoParent;
      }
      const int modes[] = {mode};
      const FamilyCalculation adopted = CalculateFamily(family, model, modes);
      // A first check of the calculation against itself, on a family where the missing link is
      // explicit. The enumeration below checks it independently.
      const FamilyCalculation reference = CalculateFamily(without, model, modes);
      ASSERT_TRUE(adopted.ok() && reference.ok()) << adopted.error << reference.error;
      EXPECT_NEAR(adopted.modes[0].log10Likelihood, reference.modes[0].log10Likelihood, 1e-12);
      for (std::size_t i = 0; i < family.size(); ++i) {
        for (std::size_t g = 0; g < 3; ++g) {
          EXPECT_NEAR(adopted.modes[0].probabilities[i][g], reference.modes[0].probabilities[i][g], 1e-12);
        }
        EXPECT_NEAR(adopted.modes[0].affectedRisk[i], reference.modes[0].affectedRisk[i], 1e-12);
      }
      std::vector<bool> founder(family.size(), false);
      // Enumerate does not read `adopted`, so adoption in has to be passed as a founder flag. For
      // adoption out all flags stay false and the parent links hold.
      founder[static_cast<std::size_t>(c.person)] = c.adopted == Adoption::In;
      ExpectAgrees(adopted.modes[0], Enumerate(family, model, mode, Untied(family.size()), founder), family);
    }
  }
}

}  // namespace
}  // namespace sylvane::family
