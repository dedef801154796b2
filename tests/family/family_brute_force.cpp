#include "family_brute_force.h"

#include <array>
#include <cstddef>
#include <functional>

namespace sylvane::family::test {

namespace {

// One possible value of a person: its sex (as drawn, for unknown sex under
// the X-linked modes) and its number of disease alleles.
struct Value {
  Sex sex = Sex::Female;
  int copies = 0;
};

bool XLinked(int mode) { return mode >= 2; }

// The alleles a person carries, 1 for the disease allele; an X-linked man
// carries one X (first) and a Y (-1).
std::array<int, 2> Alleles(const Value& v, int mode) {
  if (XLinked(mode) && v.sex == Sex::Male) return {v.copies, -1};
  return {v.copies >= 1 ? 1 : 0, v.copies >= 2 ? 1 : 0};
}

// The alleles a chromosome handed on may arrive as, with their weights: a
// normal allele (0) becomes the disease allele (1) with mu; the disease
// allele stays; a Y (-1) stays a Y.
std::array<std::pair<int, double>, 2> Arriving(int allele, double mu) {
  if (allele == 0) return {{{0, 1.0 - mu}, {1, mu}}};
  return {{{allele, 1.0}, {allele, 0.0}}};
}

// P(child value | father value, mother value): each parent hands on one of
// its two chromosomes with 1/2, each allele mutating on the way as Arriving
// says; under the X-linked modes a father's Y makes a son and his X a
// daughter.
double Transmission(const Value& child, const Value& father, const Value& mother, int mode, double mu) {
  const auto fa = Alleles(father, mode);
  const auto ma = Alleles(mother, mode);
  double p = 0.0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      for (const auto& [fromFather, wf] : Arriving(fa[static_cast<std::size_t>(i)], mu)) {
        for (const auto& [fromMother, wm] : Arriving(ma[static_cast<std::size_t>(j)], mu)) {
          const double w = 0.25 * wf * wm;
          if (XLinked(mode)) {
            const Sex sex = fromFather < 0 ? Sex::Male : Sex::Female;
            if (sex != child.sex) continue;
            const int copies = fromMother + (fromFather < 0 ? 0 : fromFather);
            if (copies == child.copies) p += w;
          } else if (fromFather + fromMother == child.copies) {
            p += w;
          }
        }
      }
    }
  }
  return p;
}

// P(tests and known genotype | copies): a test detects at least one copy
// with its sensitivity and finds none in a person without with its
// specificity; a known genotype leaves only itself.
double Evidence(const FamilyPerson& person, int copies) {
  double w = 1.0;
  for (const TestResult& test : person.tests) {
    const double positive = copies >= 1 ? test.sensitivity : 1.0 - test.specificity;
    w *= test.positive ? positive : 1.0 - positive;
  }
  if (person.knownGenotype && *person.knownGenotype != copies) w = 0.0;
  return w;
}

double FounderLaw(const FamilyPerson& person, const Value& v, int mode, double q) {
  const bool man = XLinked(mode) && v.sex == Sex::Male;
  if (person.prior) return (*person.prior)[static_cast<std::size_t>(mode)][static_cast<std::size_t>(v.copies)];
  if (man) return v.copies == 1 ? q : 1.0 - q;
  const double hw[3] = {(1.0 - q) * (1.0 - q), 2.0 * q * (1.0 - q), q * q};
  return hw[v.copies];
}

double PenetranceOf(const Penetrance& pen, const Value& v, int mode) {
  if (XLinked(mode) && v.sex == Sex::Male) return pen.male[static_cast<std::size_t>(v.copies)];
  return pen.female[static_cast<std::size_t>(v.copies)];
}

}  // namespace

BruteForceResult BruteForce(const Family& family, const Model& model, int mode) {
  const std::size_t n = family.size();
  // Parents before children.
  std::vector<std::size_t> order;
  std::vector<int> state(n, 0);
  std::function<void(std::size_t)> visit = [&](std::size_t i) {
    if (state[i]) return;
    state[i] = 1;
    if (!family.IsFounder(i)) {
      visit(static_cast<std::size_t>(family.persons[i].father));
      visit(static_cast<std::size_t>(family.persons[i].mother));
    }
    order.push_back(i);
  };
  for (std::size_t i = 0; i < n; ++i) visit(i);

  // Each person's possible values, with the weight of the sex drawn.
  std::vector<std::vector<std::pair<Value, double>>> values(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Sex sex = family.persons[i].sex;
    auto add = [&](Sex s, double w) {
      const int most = XLinked(mode) && s == Sex::Male ? 1 : 2;
      for (int c = 0; c <= most; ++c) values[i].push_back({{s, c}, w});
    };
    if (!XLinked(mode)) {
      add(sex, 1.0);
    } else if (sex == Sex::Unknown) {
      add(Sex::Male, 0.5);
      add(Sex::Female, 0.5);
    } else {
      add(sex, 1.0);
    }
  }

  BruteForceResult result;
  result.probabilities.assign(n, GenotypeWeights{0.0, 0.0, 0.0});
  result.affectedRisk.assign(n, 0.0);
  std::vector<Value> chosen(n);
  std::function<void(std::size_t, double)> walk = [&](std::size_t depth, double weight) {
    if (weight == 0.0) return;
    if (depth == n) {
      result.likelihood += weight;
      for (std::size_t i = 0; i < n; ++i) {
        const Penetrance& pen = *model.Find(mode, family.persons[i].liabilityClass);
        result.probabilities[i][static_cast<std::size_t>(chosen[i].copies)] += weight;
        result.affectedRisk[i] += weight * PenetranceOf(pen, chosen[i], mode);
      }
      return;
    }
    const std::size_t i = order[depth];
    const FamilyPerson& person = family.persons[i];
    const Penetrance& pen = *model.Find(mode, person.liabilityClass);
    for (const auto& [v, sexWeight] : values[i]) {
      double w = sexWeight;
      if (family.IsFounder(i)) {
        w *= FounderLaw(person, v, mode, model.alleleFrequency);
      } else {
        // Under the X-linked modes the sex is part of what is transmitted,
        // so the 1/2 of an unknown sex is already in the transmission.
        if (XLinked(mode)) w = 1.0;
        w *= Transmission(v, chosen[static_cast<std::size_t>(person.father)],
                          chosen[static_cast<std::size_t>(person.mother)], mode, model.mutationRate);
        if (XLinked(mode) && person.sex != Sex::Unknown) w *= 2.0;  // the sex is known, not drawn
      }
      const double p = PenetranceOf(pen, v, mode);
      if (person.phenotype == Phenotype::Affected) w *= p;
      if (person.phenotype == Phenotype::Normal) w *= 1.0 - p;
      w *= Evidence(person, v.copies);
      chosen[i] = v;
      walk(depth + 1, weight * w);
    }
  };
  walk(0, 1.0);
  if (result.likelihood > 0.0) {
    for (std::size_t i = 0; i < n; ++i) {
      for (double& p : result.probabilities[i]) p /= result.likelihood;
      result.affectedRisk[i] /= result.likelihood;
    }
  }
  return result;
}

}  // namespace sylvane::family::test
