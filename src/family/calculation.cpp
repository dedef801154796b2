#include "family/calculation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <string>

#include "family/check.h"
#include "family/elimination_plan.h"
#include "family/family_parts.h"
#include "family/genotype_variables.h"
#include "family/mode_factors.h"
#include "family/transmission.h"

namespace sylvane::family {

using detail::Kind;
using detail::kMaxStates;
using detail::StateWeights;

Kind detail::KindOf(Sex sex, int mode) {
  if (mode < 2) return Kind::ThreeCopies;
  if (sex == Sex::Male) return Kind::Man;
  if (sex == Sex::Female) return Kind::ThreeCopies;
  return Kind::UnknownSex;
}

std::uint8_t detail::StateCount(Kind kind) {
  switch (kind) {
    case Kind::Man:
      return 2;
    case Kind::UnknownSex:
      return 5;
    default:
      return 3;
  }
}

int detail::CopiesOf(Kind kind, int state) {
  constexpr std::array<int, kMaxStates> kUnknownCopies{0, 1, 0, 1, 2};
  return kind == Kind::UnknownSex ? kUnknownCopies[static_cast<std::size_t>(state)] : state;
}

namespace {

using detail::CopiesOf;
using detail::EliminationPlan;
using detail::KindOf;
using detail::ModeFactors;
using detail::StateCount;

// The smallest allele frequency or mutation rate taken (see Refusal).
constexpr double kSmallestFrequency = 1e-150;
constexpr const char* kSmallestFrequencyText = "1e-150";

const std::array<const char*, kFamilyModes> kModeNames{"autosomal récessif", "autosomal dominant",
                                                       "lié au sexe récessif", "lié au sexe dominant"};

// P(affected | state) under the person's penetrance.
StateWeights PenetranceByState(Kind kind, const Penetrance& penetrance) {
  StateWeights p{};
  switch (kind) {
    case Kind::ThreeCopies:
      for (std::size_t s = 0; s < 3; ++s) p[s] = penetrance.female[s];
      break;
    case Kind::Man:
      p[0] = penetrance.male[0];
      p[1] = penetrance.male[1];
      break;
    case Kind::UnknownSex:
      p[0] = penetrance.male[0];
      p[1] = penetrance.male[1];
      for (std::size_t s = 0; s < 3; ++s) p[2 + s] = penetrance.female[s];
      break;
  }
  return p;
}

// P(child state | father state, mother state) for the child's kind, from
// the model's transmission law (transmission.h); a child of unknown sex
// under the X-linked modes is a son or a daughter with 1/2 each.
void TransmissionTable(Kind child, int mode, const Model& model, std::uint8_t fatherStates,
                       std::uint8_t motherStates, std::array<double, 5 * 3 * 3>& table, std::uint8_t childStates) {
  for (int m = 0; m < motherStates; ++m) {
    for (int f = 0; f < fatherStates; ++f) {
      double* out = table.data() + static_cast<std::size_t>(childStates) * (static_cast<std::size_t>(f) +
                                                                           static_cast<std::size_t>(fatherStates) * m);
      for (int s = 0; s < childStates; ++s) out[s] = 0.0;
      if (child == Kind::ThreeCopies) {
        const GenotypeWeights law = ChildGenotypeLaw(mode, Sex::Female, f, m, model);
        for (int s = 0; s < 3; ++s) out[s] = law[static_cast<std::size_t>(s)];
        continue;
      }
      const GenotypeWeights son = ChildGenotypeLaw(mode, Sex::Male, f, m, model);
      if (child == Kind::Man) {
        out[0] = son[0];
        out[1] = son[1];
        continue;
      }
      const GenotypeWeights daughter = ChildGenotypeLaw(mode, Sex::Female, f, m, model);
      out[0] = 0.5 * son[0];
      out[1] = 0.5 * son[1];
      for (int s = 0; s < 3; ++s) out[2 + s] = 0.5 * daughter[static_cast<std::size_t>(s)];
    }
  }
}

// A positive number as mantissa times a power of two, so that the product
// of the scales of 100,000 tables neither underflows nor loses its logarithm.
struct Scale {
  double mantissa = 1.0;
  std::int64_t exponent = 0;

  void Multiply(double factor) {
    int e = 0;
    mantissa = std::frexp(mantissa * factor, &e);
    exponent += e;
  }
  double Log10() const { return std::log10(mantissa) + static_cast<double>(exponent) * std::log10(2.0); }
  double Value() const {
    if (exponent < -2200) return 0.0;
    if (exponent > 2200) return std::numeric_limits<double>::infinity();
    return std::ldexp(mantissa, static_cast<int>(exponent));
  }
};

// A table whose largest entry falls below this after a product is brought
// back to 1, so that a clique with many incoming messages cannot underflow
// as a whole.
constexpr double kRescaleBelow = 0x1p-300;

// For each entry e of a table with dimensions dims[0..k) (the first varying
// fastest), calls f(e, j) with j = sum of digit[q] * strides[q].
template <class F>
inline void ForEachEntry(const std::uint8_t* dims, std::size_t k, const std::size_t* strides, std::size_t size,
                         F&& f) {
  if (k == 0) {
    f(std::size_t{0}, std::size_t{0});
    return;
  }
  const std::size_t d0 = dims[0];
  const std::size_t s0 = strides[0];
  std::array<std::uint8_t, 64> digit;  // only the first k are used
  std::fill_n(digit.begin(), k, std::uint8_t{0});
  std::size_t j = 0;
  for (std::size_t e = 0; e < size; e += d0) {
    for (std::size_t s = 0; s < d0; ++s) f(e + s, j + s * s0);
    for (std::size_t q = 1; q < k; ++q) {
      j += strides[q];
      if (++digit[q] < dims[q]) break;
      j -= strides[q] * dims[q];
      digit[q] = 0;
    }
  }
}

// Multiplies onto each variable of `factors` (made from
// variables.Of(family)) its monozygotic co-twins' own evidence: phenotype
// under their own class's penetrance, tests and known genotype.
void AddCoTwinEvidence(const Family& family, const detail::GenotypeVariables& variables, const Model& model, int mode,
                       ModeFactors& factors) {
  if (variables.coTwinStart.empty()) return;
  for (std::size_t v = 0; v < factors.persons.size(); ++v) {
    detail::PersonFactors& out = factors.persons[v];
    for (const std::int32_t twin : variables.CoTwinsOf(v)) {
      const FamilyPerson& p = family.persons[static_cast<std::size_t>(twin)];
      const StateWeights pen = PenetranceByState(out.kind, *model.Find(mode, p.liabilityClass));
      const GenotypeWeights evidence = EvidenceWeights(p);
      for (int s = 0; s < out.states; ++s) {
        const double q = pen[static_cast<std::size_t>(s)];
        const double phenotype = p.phenotype == Phenotype::Affected ? q
                                 : p.phenotype == Phenotype::Normal ? 1.0 - q
                                                                    : 1.0;
        out.evidence[static_cast<std::size_t>(s)] *= phenotype * evidence[static_cast<std::size_t>(CopiesOf(out.kind, s))];
      }
    }
  }
}

// What the calculation needs of each person, read once from the family and
// kept by position in the elimination order.
struct Member {
  std::int32_t father = -1;  // positions, -1 for a founder
  std::int32_t mother = -1;
};

class Calculator {
 public:
  // The calculation runs on the genotype variables (genotype_variables.h),
  // one person of `variables.Of(family)` each, and answers for every person
  // of `family`. `possible` holds, per mode asked, each variable's possible
  // states (see PossibleStates), empty for a mode that is not possible.
  Calculator(const Family& family, const detail::GenotypeVariables& variables, const Model& model,
             const EliminationPlan& plan, const std::vector<std::vector<std::uint8_t>>& possible)
      : family_(family),
        variables_(variables),
        merged_(variables.Of(family)),
        model_(model),
        plan_(plan),
        possible_(possible),
        n_(merged_.size()),
        persons_(family.size()) {
    members_.resize(n_);
    for (std::size_t i = 0; i < n_; ++i) {
      const FamilyPerson& person = merged_.persons[i];
      Member& m = members_[static_cast<std::size_t>(plan.position[i])];
      if (person.father != kNoParent) {
        m.father = plan.position[static_cast<std::size_t>(person.father)];
        m.mother = plan.position[static_cast<std::size_t>(person.mother)];
      }
    }
  }

  // The entries the mode asked `k`-th needs: the tables kept from the
  // upward pass to the downward one, every message and one scratch table.
  void Sizes(std::size_t k, std::size_t& largest, std::size_t& total) {
    largest = 0;
    total = 0;
    if (possible_[k].empty()) return;
    PrepareStates(possible_[k]);
    PrepareOffsets();
    largest = largest_;
    total = tableOffset_[n_] + messageOffset_[n_] + largest_;
  }

  void Reserve(std::size_t entries) { buffer_.reserve(entries); }

  // The mode asked `k`-th.
  FamilyModeResult Run(std::size_t k, int mode) {
    FamilyModeResult result;
    result.mode = mode;
    result.probabilities.assign(persons_, GenotypeWeights{0.0, 0.0, 0.0});
    result.affectedRisk.assign(persons_, 0.0);
    result.log10Likelihood = -std::numeric_limits<double>::infinity();
    if (possible_[k].empty()) return result;
    PrepareStates(possible_[k]);
    PrepareOffsets();
    PrepareEvidence(mode);
    buffer_.resize(tableOffset_[n_] + messageOffset_[n_]);
    tables_ = buffer_.data();
    messages_ = buffer_.data() + tableOffset_[n_];
    scratch_.resize(largest_);

    Scale scale;
    if (!CollectUp(scale)) return result;
    result.possible = true;
    result.likelihood = scale.Value();
    result.log10Likelihood = scale.Log10();
    DistributeDown(result);
    return result;
  }

 private:
  using Dims = std::array<std::uint8_t, 64>;
  using Strides = std::array<std::size_t, 64>;

  // Each person's states left by the genotype elimination, numbered
  // 0, 1, ... in the tables; stateOf_ gives the state each stands for.
  void PrepareStates(const std::vector<std::uint8_t>& possible) {
    states_.resize(n_);
    stateOf_.resize(n_);
    for (std::size_t k = 0; k < n_; ++k) {
      const std::uint8_t set = possible[static_cast<std::size_t>(plan_.order[k])];
      std::uint8_t count = 0;
      for (int s = 0; s < kMaxStates; ++s) {
        if ((set >> s) & 1U) stateOf_[k][count++] = static_cast<std::uint8_t>(s);
      }
      states_[k] = count;
    }
  }

  // Only the cliques with children keep their table from the upward pass to
  // the downward one (their children read it there); a clique without
  // children, most of a family's, rebuilds its table from its own factors,
  // which costs less than keeping it in memory.
  void PrepareOffsets() {
    tableSize_.resize(n_);
    tableOffset_.resize(n_ + 1);
    messageOffset_.resize(n_ + 1);
    tableOffset_[0] = 0;
    messageOffset_[0] = 0;
    largest_ = 0;
    for (std::size_t k = 0; k < n_; ++k) {
      std::size_t size = 1;
      for (const std::int32_t member : plan_.Clique(k)) size *= states_[static_cast<std::size_t>(member)];
      largest_ = std::max(largest_, size);
      tableSize_[k] = size;
      tableOffset_[k + 1] = tableOffset_[k] + (Kept(k) ? size : 0);
      messageOffset_[k + 1] = messageOffset_[k] + size / states_[k];
    }
  }

  bool Kept(std::size_t k) const { return plan_.childStart[k + 1] > plan_.childStart[k]; }

  // Clique k's table: kept, or rebuilt in the scratch table.
  double* TableOf(std::size_t k) { return Kept(k) ? tables_ + tableOffset_[k] : scratch_.data(); }

  // Each person's own factor per state left (a founder's law, and its
  // evidence: phenotype under its penetrance, tests and known genotype),
  // its penetrance per state, and the transmission of the mode.
  void PrepareEvidence(int mode) {
    detail::FactorsOfMode(merged_, model_, mode, factors_);
    AddCoTwinEvidence(family_, variables_, model_, mode, factors_);
    kind_.resize(n_);
    own_.resize(n_);
    penetrance_.resize(n_);
    for (std::size_t k = 0; k < n_; ++k) {
      const detail::PersonFactors& person = factors_.persons[static_cast<std::size_t>(plan_.order[k])];
      kind_[k] = person.kind;
      StateWeights own{};
      StateWeights penetrance{};
      for (std::size_t r = 0; r < states_[k]; ++r) {
        const std::size_t s = stateOf_[k][r];
        own[r] = person.law[s] * person.evidence[s];
        penetrance[r] = person.penetrance[s];
      }
      own_[k] = own;
      penetrance_[k] = penetrance;
    }
  }

  // The dimensions of clique k's table.
  std::size_t Dimensions(std::size_t k, Dims& dims) const {
    const auto clique = plan_.Clique(k);
    for (std::size_t q = 0; q < clique.size(); ++q) dims[q] = states_[static_cast<std::size_t>(clique[q])];
    return clique.size();
  }

  // Multiplies (or, for the first, writes) the own factor of the person at
  // position i into clique k's table; returns the table's largest entry.
  template <bool Write>
  double ApplyFactor(std::size_t k, std::int32_t i, const Dims& dims, std::size_t size, double* table) {
    const auto ii = static_cast<std::size_t>(i);
    const Member& member = members_[ii];
    const StateWeights& own = own_[ii];
    const std::uint8_t ds = states_[ii];
    std::array<double, kMaxStates * 3 * 3> factor;
    const auto clique = plan_.Clique(k);
    Strides strides;  // only the first clique.size() are used
    if (member.father < 0) {
      for (std::size_t s = 0; s < ds; ++s) factor[s] = own[s];
      for (std::size_t q = 0; q < clique.size(); ++q) strides[q] = clique[q] == i ? 1 : 0;
    } else {
      const auto f = static_cast<std::size_t>(member.father);
      const auto m = static_cast<std::size_t>(member.mother);
      // The transmission over the states left, father's varying fastest;
      // when no state is left out, the mode's table as it is.
      const std::size_t df = states_[f];
      const std::size_t dm = states_[m];
      const Kind kind = kind_[ii];
      const bool whole = df == factors_.fatherStates && dm == 3 && ds == StateCount(kind);
      const auto& full = factors_.transmission[static_cast<std::size_t>(kind)];
      if (!whole) {
        for (std::size_t rm = 0; rm < dm; ++rm) {
          for (std::size_t rf = 0; rf < df; ++rf) {
            double* out = factor.data() + ds * (rf + df * rm);
            for (std::size_t rc = 0; rc < ds; ++rc) {
              out[rc] = factors_.Transmission(kind, stateOf_[f][rf], stateOf_[m][rm], stateOf_[ii][rc]);
            }
          }
        }
      }
      if (clique.size() == 3 && clique[0] == i) {
        // The usual clique: the child, then its parents in either order.
        const bool fatherFirst = static_cast<std::size_t>(clique[1]) == f;
        const std::size_t d1 = dims[1];
        const std::size_t d2 = dims[2];
        double largest = 0.0;
        std::size_t e = 0;
        for (std::size_t b = 0; b < d2; ++b) {
          for (std::size_t a = 0; a < d1; ++a) {
            const double* t = (whole ? full.data() : factor.data()) + ds * (fatherFirst ? a + d1 * b : b + d2 * a);
            for (std::size_t st = 0; st < ds; ++st, ++e) {
              const double value = (Write ? 1.0 : table[e]) * t[st] * own[st];
              table[e] = value;
              largest = std::max(largest, value);
            }
          }
        }
        return largest;
      }
      for (std::size_t b = 0; b < df * dm; ++b) {
        for (std::size_t rc = 0; rc < ds; ++rc) {
          factor[b * ds + rc] = (whole ? full[b * ds + rc] : factor[b * ds + rc]) * own[rc];
        }
      }
      for (std::size_t q = 0; q < clique.size(); ++q) {
        const auto at = static_cast<std::size_t>(clique[q]);
        strides[q] = at == ii ? 1 : at == f ? ds : at == m ? std::size_t{ds} * df : 0;
      }
    }
    double largest = 0.0;
    ForEachEntry(dims.data(), clique.size(), strides.data(), size, [&](std::size_t e, std::size_t j) {
      const double value = Write ? factor[j] : table[e] * factor[j];
      table[e] = value;
      largest = std::max(largest, value);
    });
    return largest;
  }

  // The strides, in clique c's message, of the members of its parent
  // clique p (0 for those not in the message).
  void MessageStrides(std::size_t c, std::size_t p, Strides& strides) const {
    const auto separator = plan_.Clique(c).subspan(1);
    const auto clique = plan_.Clique(p);
    std::size_t j = 0;
    std::size_t stride = 1;
    for (std::size_t q = 0; q < clique.size(); ++q) {
      if (j < separator.size() && separator[j] == clique[q]) {
        strides[q] = stride;
        stride *= states_[static_cast<std::size_t>(separator[j])];
        ++j;
      } else {
        strides[q] = 0;
      }
    }
  }

  // Brings a table whose largest entry fell very low back to 1, the factor
  // kept in `scale`; returns the new largest entry (0 stays 0).
  static double Rescale(double largest, double* table, std::size_t size, Scale& scale) {
    if (largest >= kRescaleBelow || largest == 0.0) return largest;
    const double inverse = 1.0 / largest;
    for (std::size_t e = 0; e < size; ++e) table[e] *= inverse;
    scale.Multiply(largest);
    return 1.0;
  }

  // Writes into clique k's table the product of the factors it holds (all 1
  // when it holds none); false when the product is 0 everywhere.
  bool ApplyFactors(std::size_t k, const Dims& dims, double* table, Scale& scale) {
    const std::size_t size = tableSize_[k];
    const auto factors = plan_.FactorsOf(k);
    if (factors.empty()) {
      std::fill(table, table + size, 1.0);
      return true;
    }
    if (Rescale(ApplyFactor<true>(k, factors[0], dims, size, table), table, size, scale) == 0.0) return false;
    for (std::size_t f = 1; f < factors.size(); ++f) {
      if (Rescale(ApplyFactor<false>(k, factors[f], dims, size, table), table, size, scale) == 0.0) return false;
    }
    return true;
  }

  // The upward pass: each clique's table is the product of its factors and
  // of its children's messages; its own message sums its first member out
  // and is normalized to a largest entry of 1, the scale kept in `scale`.
  // False when the family is impossible under the mode.
  bool CollectUp(Scale& scale) {
    Dims dims;  // the first entries only, as many as the clique has members
    Strides strides;
    for (std::size_t k = 0; k < n_; ++k) {
      const std::size_t K = Dimensions(k, dims);
      double* table = TableOf(k);
      const std::size_t size = tableSize_[k];
      if (!ApplyFactors(k, dims, table, scale)) return false;
      for (const std::int32_t child : plan_.ChildrenOf(k)) {
        const auto c = static_cast<std::size_t>(child);
        const double* message = messages_ + messageOffset_[c];
        double largest = 0.0;
        if (plan_.separatorIsParent[c]) {
          for (std::size_t e = 0; e < size; ++e) {
            table[e] *= message[e];
            largest = std::max(largest, table[e]);
          }
        } else {
          MessageStrides(c, k, strides);
          ForEachEntry(dims.data(), K, strides.data(), size, [&](std::size_t e, std::size_t j) {
            table[e] *= message[j];
            largest = std::max(largest, table[e]);
          });
        }
        if (Rescale(largest, table, size, scale) == 0.0) return false;
      }
      // Sum the first member out.
      double* message = messages_ + messageOffset_[k];
      const std::size_t d0 = dims[0];
      const std::size_t messageSize = size / d0;
      double largest = 0.0;
      for (std::size_t r = 0; r < messageSize; ++r) {
        double sum = 0.0;
        for (std::size_t s = 0; s < d0; ++s) sum += table[r * d0 + s];
        message[r] = sum;
        largest = std::max(largest, sum);
      }
      if (!(largest > 0.0)) return false;
      const double inverse = 1.0 / largest;
      for (std::size_t r = 0; r < messageSize; ++r) message[r] *= inverse;
      scale.Multiply(largest);
    }
    return true;
  }

  // The downward pass: from the roots on, each clique's table becomes its
  // members' joint posterior (up to the factor total_[k]): its parent's
  // posterior summed onto the separator, divided by the message it sent up,
  // times its own table. A separator state whose message was 0 has a
  // posterior of 0 as well.
  void DistributeDown(FamilyModeResult& result) {
    Dims parentDims;  // the first entries only, as many as the clique has members
    Strides strides;
    inverseTotal_.resize(n_);
    Dims dims;
    for (std::size_t k = n_; k-- > 0;) {
      double* table = TableOf(k);
      const std::size_t size = tableSize_[k];
      if (!Kept(k)) {
        // Rebuilt as in the upward pass, up to a constant that the
        // normalization below takes out.
        Dimensions(k, dims);
        Scale ignored;
        ApplyFactors(k, dims, table, ignored);
      }
      const std::size_t d0 = states_[k];
      const std::size_t messageSize = size / d0;
      double* message = messages_ + messageOffset_[k];
      StateWeights posterior{};
      const std::int32_t parent = plan_.parent[k];
      if (parent >= 0) {
        const auto p = static_cast<std::size_t>(parent);
        const double* parentTable = tables_ + tableOffset_[p];  // a parent is always kept
        const double parentInverse = inverseTotal_[p];
        if (plan_.separatorIsParent[k]) {
          for (std::size_t r = 0; r < messageSize; ++r) {
            message[r] = message[r] > 0.0 ? parentTable[r] * parentInverse / message[r] : 0.0;
          }
        } else {
          const std::size_t parentSize = tableSize_[p];
          const std::size_t parentK = Dimensions(p, parentDims);
          MessageStrides(k, p, strides);
          marginal_.assign(messageSize, 0.0);
          ForEachEntry(parentDims.data(), parentK, strides.data(), parentSize,
                       [&](std::size_t e, std::size_t j) { marginal_[j] += parentTable[e]; });
          for (std::size_t r = 0; r < messageSize; ++r) {
            message[r] = message[r] > 0.0 ? marginal_[r] * parentInverse / message[r] : 0.0;
          }
        }
        for (std::size_t r = 0; r < messageSize; ++r) {
          for (std::size_t s = 0; s < d0; ++s) {
            const double value = table[r * d0 + s] * message[r];
            table[r * d0 + s] = value;
            posterior[s] += value;
          }
        }
      } else {
        for (std::size_t r = 0; r < messageSize; ++r) {
          for (std::size_t s = 0; s < d0; ++s) posterior[s] += table[r * d0 + s];
        }
      }
      double total = 0.0;
      for (std::size_t s = 0; s < d0; ++s) total += posterior[s];
      const double inverse = total > 0.0 ? 1.0 / total : 0.0;
      inverseTotal_[k] = inverse;
      // Written whole, never added to: the persons' results are scattered
      // over memory in the family's order.
      GenotypeWeights out{0.0, 0.0, 0.0};
      double risk = 0.0;
      for (std::size_t s = 0; s < d0; ++s) {
        const double p = posterior[s] * inverse;
        out[static_cast<std::size_t>(CopiesOf(kind_[k], stateOf_[k][s]))] += p;
        risk += p * penetrance_[k][s];
      }
      const auto variable = static_cast<std::size_t>(plan_.order[k]);
      const auto person = static_cast<std::size_t>(variables_.PersonOf(variable));
      result.probabilities[person] = out;
      result.affectedRisk[person] = risk;
      // A monozygotic co-twin: the same genotype, the risk under the
      // co-twin's own penetrance.
      for (const std::int32_t twin : variables_.CoTwinsOf(variable)) {
        const FamilyPerson& p = family_.persons[static_cast<std::size_t>(twin)];
        const StateWeights pen = PenetranceByState(kind_[k], *model_.Find(factors_.mode, p.liabilityClass));
        double twinRisk = 0.0;
        for (std::size_t s = 0; s < d0; ++s) twinRisk += posterior[s] * inverse * pen[stateOf_[k][s]];
        result.probabilities[static_cast<std::size_t>(twin)] = out;
        result.affectedRisk[static_cast<std::size_t>(twin)] = twinRisk;
      }
    }
  }

  const Family& family_;
  const detail::GenotypeVariables& variables_;
  const Family& merged_;
  const Model& model_;
  const EliminationPlan& plan_;
  const std::vector<std::vector<std::uint8_t>>& possible_;
  std::size_t n_;        // variables
  std::size_t persons_;  // persons of the family asked about
  std::vector<Member> members_;
  ModeFactors factors_;
  std::vector<Kind> kind_;
  std::vector<std::uint8_t> states_;
  std::vector<std::array<std::uint8_t, kMaxStates>> stateOf_;
  std::vector<StateWeights> own_;
  std::vector<StateWeights> penetrance_;
  std::vector<std::size_t> tableSize_;
  std::vector<std::size_t> tableOffset_;
  std::vector<std::size_t> messageOffset_;
  std::size_t largest_ = 0;
  std::vector<double> buffer_;
  double* tables_ = nullptr;
  double* messages_ = nullptr;
  std::vector<double> scratch_;
  std::vector<double> marginal_;
  std::vector<double> inverseTotal_;
};

bool InUnitInterval(double x) { return x >= 0.0 && x <= 1.0; }  // false for NaN

std::string Quoted(const std::string& id) { return "« " + id + " »"; }

// The distinct liability classes of a family, and each person's index among
// them, so that the penetrances are looked up once per class and mode.
struct Classes {
  std::vector<int> classes;
  std::vector<std::uint32_t> index;  // per person

  explicit Classes(const Family& family) : index(family.size()) {
    std::map<int, std::uint32_t> seen;
    int last = 0;
    std::uint32_t lastIndex = 0;
    bool any = false;
    for (std::size_t i = 0; i < family.size(); ++i) {
      const int c = family.persons[i].liabilityClass;
      if (!any || c != last) {
        const auto [it, inserted] = seen.emplace(c, static_cast<std::uint32_t>(classes.size()));
        if (inserted) classes.push_back(c);
        last = c;
        lastIndex = it->second;
        any = true;
      }
      index[i] = lastIndex;
    }
  }
};

// The refusals of what the checks of a family do not cover but the
// calculation needs: numbers that are probabilities, parent links that can
// be followed, a penetrance for every person's class.
std::string Refusal(const Family& family, const Model& model, std::span<const int> modes, const Classes& classes) {
  if (family.persons.empty()) return "La famille ne compte personne : rien à calculer.";
  // A symbol of several siblings (FamilyPerson::count) is a leaf of unknown
  // phenotype, with no evidence: as a child, the sum over its genotype of
  // the transmission is 1 whatever its parents' genotypes, and as a founder
  // the sum of its prior is 1, so however many persons it stands for, known
  // or not, they leave the likelihood and everyone else's answers as they
  // are, and its answer is that of any one of them. With a known phenotype
  // each of them would be evidence of its own, which the calculation does
  // not take from one symbol: it refuses it.
  for (const FamilyPerson& person : family.persons) {
    if (person.count != 1 && person.phenotype != Phenotype::Unknown) {
      return "« " + person.id + " » représente plusieurs personnes de phénotype connu : le calcul ne les " +
             "prend pas en un seul symbole ; donnez-les une à une ou laissez leur phénotype inconnu.";
    }
  }
  for (const int mode : modes) {
    if (mode < 0 || mode >= kFamilyModes) return "Le mode " + std::to_string(mode) + " n'existe pas (0 à 3).";
  }
  const double q = model.alleleFrequency;
  if (!(q > 0.0 && q < 1.0)) return "La fréquence de l'allèle doit être strictement comprise entre 0 et 1.";
  // Below this the founders' homozygotes (q^2) would underflow a double
  // and a family compatible with the model be called impossible.
  if (q < kSmallestFrequency) {
    return "La fréquence de l'allèle doit être au moins " + std::string(kSmallestFrequencyText) + " (et moins de 1).";
  }
  const double mu = model.mutationRate;
  if (!(mu == 0.0 || (mu >= kSmallestFrequency && mu < 1.0))) {
    return "Le taux de mutation doit être 0 ou compris entre " + std::string(kSmallestFrequencyText) +
           " et 1 (exclu).";
  }
  if (model.fitness) {
    const double f = *model.fitness;
    if (!(f >= 0.0 && f < 1.0)) return "La valeur sélective des atteints doit être comprise entre 0 et 1 (exclu).";
    if (mu == 0.0) return "La valeur sélective des atteints ne vaut qu'avec un taux de mutation au-dessus de 0.";
    // The balance frequencies must be probabilities; the largest of them is
    // the X-linked recessive one, 3 mu / (1 - f), or the recessive sqrt.
    for (const int mode : modes) {
      const GenotypeWeights woman = FounderGenotypeLaw(mode, Sex::Female, model);
      const GenotypeWeights man = FounderGenotypeLaw(mode, Sex::Male, model);
      const bool sound = std::all_of(woman.begin(), woman.end(), InUnitInterval) &&
                         std::all_of(man.begin(), man.end(), InUnitInterval) && woman[0] > 0.0 && man[0] > 0.0;
      if (!sound) {
        return "Le taux de mutation et la valeur sélective donnent pour le mode " +
               std::string(kModeNames[static_cast<std::size_t>(mode)]) +
               " des fréquences d'équilibre qui ne sont pas des probabilités : taux de mutation trop grand.";
      }
    }
  }
  // Per class, the first mode asked that has no penetrance for it (-1: none).
  std::vector<int> missing(classes.classes.size(), -1);
  for (std::size_t c = 0; c < classes.classes.size(); ++c) {
    const int liabilityClass = classes.classes[c];
    for (const int mode : modes) {
      const Penetrance* pen = model.Find(mode, liabilityClass);
      if (pen == nullptr) {
        missing[c] = mode;
        break;
      }
      const bool sound = std::all_of(pen->female.begin(), pen->female.end(), InUnitInterval) &&
                         std::all_of(pen->male.begin(), pen->male.end(), InUnitInterval);
      if (!sound) {
        return "La pénétrance de la classe " + std::to_string(liabilityClass) + " pour le mode " +
               kModeNames[static_cast<std::size_t>(mode)] + " doit être faite de probabilités entre 0 et 1.";
      }
    }
  }
  const auto n = static_cast<std::int64_t>(family.size());
  for (std::size_t i = 0; i < family.size(); ++i) {
    const FamilyPerson& person = family.persons[i];
    const bool founder = person.father == kNoParent && person.mother == kNoParent;
    if (!founder) {
      const bool inRange = person.father >= 0 && person.father < n && person.mother >= 0 && person.mother < n &&
                           person.father != static_cast<std::int64_t>(i) &&
                           person.mother != static_cast<std::int64_t>(i);
      if (!inRange) return "La personne " + Quoted(person.id) + " a des parents qui ne sont pas dans la famille.";
      if (family.persons[static_cast<std::size_t>(person.father)].sex != Sex::Male ||
          family.persons[static_cast<std::size_t>(person.mother)].sex != Sex::Female) {
        return "La personne " + Quoted(person.id) + " doit avoir pour père un homme et pour mère une femme.";
      }
    }
    if (const int mode = missing[classes.index[i]]; mode >= 0) {
      return "La personne " + Quoted(person.id) + " est de la classe " + std::to_string(person.liabilityClass) +
             ", qui n'a pas de pénétrance pour le mode " + kModeNames[static_cast<std::size_t>(mode)] + ".";
    }
    if (person.prior) {
      for (const GenotypeWeights& law : *person.prior) {
        if (!std::all_of(law.begin(), law.end(), InUnitInterval)) {
          return "La personne " + Quoted(person.id) +
                 " a une loi a priori de génotype qui n'est pas faite de probabilités entre 0 et 1.";
        }
      }
    }
    for (const TestResult& test : person.tests) {
      if (!InUnitInterval(test.sensitivity) || !InUnitInterval(test.specificity)) {
        return "La personne " + Quoted(person.id) +
               " a un test dont la sensibilité ou la spécificité n'est pas entre 0 et 1.";
      }
    }
    if (person.knownGenotype && (*person.knownGenotype < 0 || *person.knownGenotype > 2)) {
      return "La personne " + Quoted(person.id) + " a un génotype connu hors de 0, 1 ou 2 copies.";
    }
  }
  return {};
}

// A founder's prior per state: the model's founder law (transmission.h), or
// the founder's own prior; a child's is 1 (its transmission stands in).
StateWeights FounderLaw(const FamilyPerson& person, Kind kind, int mode, const Model& model) {
  StateWeights law{1.0, 1.0, 1.0, 1.0, 1.0};
  if (person.father != kNoParent) return law;
  GenotypeWeights woman = FounderGenotypeLaw(mode, Sex::Female, model);
  const GenotypeWeights manLaw = FounderGenotypeLaw(mode, Sex::Male, model);
  std::array<double, 2> man{manLaw[0], manLaw[1]};
  if (person.prior) {
    woman = (*person.prior)[static_cast<std::size_t>(mode)];
    man = {woman[0], woman[1]};
  }
  law = StateWeights{};
  switch (kind) {
    case Kind::ThreeCopies:
      for (std::size_t s = 0; s < 3; ++s) law[s] = woman[s];
      break;
    case Kind::Man:
      law[0] = man[0];
      law[1] = man[1];
      break;
    case Kind::UnknownSex:
      law[0] = 0.5 * man[0];
      law[1] = 0.5 * man[1];
      for (std::size_t s = 0; s < 3; ++s) law[2 + s] = 0.5 * woman[s];
      break;
  }
  return law;
}

// The modes' posteriors with equal priors, from the logarithms so that
// likelihoods that underflow still compare, and the mode "suggère" names.
void CompareModes(FamilyCalculation& calculation) {
  double best = -std::numeric_limits<double>::infinity();
  for (const FamilyModeResult& result : calculation.modes) {
    if (result.possible) best = std::max(best, result.log10Likelihood);
  }
  calculation.posterior.assign(calculation.modes.size(), 0.0);
  if (!(best > -std::numeric_limits<double>::infinity())) return;
  double sum = 0.0;
  for (std::size_t m = 0; m < calculation.modes.size(); ++m) {
    if (!calculation.modes[m].possible) continue;
    calculation.posterior[m] = std::pow(10.0, calculation.modes[m].log10Likelihood - best);
    sum += calculation.posterior[m];
  }
  for (double& p : calculation.posterior) p /= sum;
  // The largest likelihood, the earlier mode on a tie; likelihoods that
  // agree to rounding (a relative 1e-12) are a tie.
  constexpr double kTieLog10 = 1e-12 / 2.302585092994046;
  double chosen = -std::numeric_limits<double>::infinity();
  for (const FamilyModeResult& result : calculation.modes) {
    if (result.possible && result.log10Likelihood > chosen + kTieLog10) {
      chosen = result.log10Likelihood;
      calculation.suggested = result.mode;
    }
  }
}

// The calculation on one set of genotype variables of a family in one part,
// the family and model accepted by Refusal: the modes asked and the largest
// table, or an error; the posteriors are left to the caller.
FamilyCalculation CalculateVariables(const Family& family, const detail::GenotypeVariables& variables,
                                     const Model& model, std::span<const int> modes, const CalculationLimits& limits) {
  FamilyCalculation calculation;
  const Family& merged = variables.Of(family);
  // Each mode's possible states, and one plan for every mode with each
  // person's largest count of them.
  std::vector<std::vector<std::uint8_t>> possible(modes.size());
  std::vector<std::uint8_t> states(merged.size(), 1);
  ModeFactors factors;
  for (std::size_t k = 0; k < modes.size(); ++k) {
    detail::FactorsOfMode(merged, model, modes[k], factors);
    AddCoTwinEvidence(family, variables, model, modes[k], factors);
    if (limits.eliminateGenotypes) {
      possible[k] = detail::PossibleStates(merged, factors);
    } else {
      possible[k].resize(merged.size());
      for (std::size_t i = 0; i < merged.size(); ++i) {
        possible[k][i] = static_cast<std::uint8_t>((1U << factors.persons[i].states) - 1U);
      }
    }
    for (std::size_t i = 0; i < possible[k].size(); ++i) {
      states[i] = std::max(states[i], static_cast<std::uint8_t>(std::popcount(possible[k][i])));
    }
  }
  const EliminationPlan plan = detail::PlanElimination(merged, states, limits.maxTableEntries);
  if (plan.refusedTable > 0) {
    calculation.beyondBound = true;
    calculation.error = "Les boucles de la famille demanderaient une table de " + std::to_string(plan.refusedTable) +
                        " entrées, au-delà de la limite de " + std::to_string(limits.maxTableEntries) +
                        " entrées : la famille n'est pas calculée.";
    return calculation;
  }

  Calculator calculator(family, variables, model, plan, possible);
  std::size_t mostEntries = 0;
  for (std::size_t k = 0; k < modes.size(); ++k) {
    std::size_t largest = 0;
    std::size_t total = 0;
    calculator.Sizes(k, largest, total);
    calculation.largestTable = std::max(calculation.largestTable, largest);
    mostEntries = std::max(mostEntries, total);
  }
  if (mostEntries > limits.maxTotalEntries) {
    calculation.largestTable = 0;
    calculation.beyondBound = true;
    calculation.error = "Les boucles de la famille demanderaient des tables de " + std::to_string(mostEntries) +
                        " entrées en tout, au-delà de la limite de " + std::to_string(limits.maxTotalEntries) +
                        " entrées : la famille n'est pas calculée.";
    return calculation;
  }
  calculator.Reserve(mostEntries);
  for (std::size_t k = 0; k < modes.size(); ++k) calculation.modes.push_back(calculator.Run(k, modes[k]));
  return calculation;
}

// The persons of one part as a family of their own, links renumbered.
Family PartOf(const Family& family, const FamilyParts& parts, std::uint32_t part, std::vector<std::int32_t>& local,
              std::vector<std::size_t>& persons) {
  Family result;
  result.name = family.name;
  persons.clear();
  for (std::size_t i = 0; i < family.size(); ++i) {
    if (parts.partOf[i] != part) continue;
    local[i] = static_cast<std::int32_t>(persons.size());
    persons.push_back(i);
  }
  result.persons.reserve(persons.size());
  const auto renumber = [&](std::int32_t link) { return link == kNoParent ? kNoParent : local[static_cast<std::size_t>(link)]; };
  // Twins share their parents, so a group lies in one part.
  for (const TwinGroup& group : family.twins) {
    if (group.members.empty() || parts.partOf[static_cast<std::size_t>(group.members[0])] != part) continue;
    TwinGroup renumbered = group;
    for (std::int32_t& member : renumbered.members) member = local[static_cast<std::size_t>(member)];
    result.twins.push_back(std::move(renumbered));
  }
  for (const std::size_t i : persons) {
    FamilyPerson person = family.persons[i];
    person.father = renumber(person.father);
    person.mother = renumber(person.mother);
    person.partner = renumber(person.partner);
    result.persons.push_back(std::move(person));
  }
  return result;
}

// Each pair of unknown zygosity, with its probability of being monozygotic.
std::string TwinMixtures(const Family& family, std::optional<double> mzProbability,
                         std::vector<TwinMixture>& mixtures) {
  if (mzProbability && !InUnitInterval(*mzProbability)) {
    return "La probabilité que des jumeaux soient de vrais jumeaux doit être comprise entre 0 et 1.";
  }
  for (std::size_t g = 0; g < family.twins.size(); ++g) {
    const TwinGroup& group = family.twins[g];
    if (group.zygosity != Zygosity::Unknown) continue;
    const FamilyPerson& a = family.persons[static_cast<std::size_t>(group.members[0])];
    if (group.members.size() > 2) {
      return "Les jumeaux de " + Quoted(a.id) +
             " sont plus de deux et de zygotie inconnue : la famille n'est calculée que si l'on dit s'ils sont "
             "vrais ou faux jumeaux.";
    }
    const FamilyPerson& b = family.persons[static_cast<std::size_t>(group.members[1])];
    TwinMixture mixture;
    mixture.group = g;
    const bool sexesKnown = a.sex != Sex::Unknown && b.sex != Sex::Unknown;
    if (sexesKnown && a.sex != b.sex) {
      mixture.mzProbability = 0.0;  // never one genotype
      mixture.rule = TwinMixture::Rule::DifferentSexes;
    } else if (mzProbability) {
      mixture.mzProbability = *mzProbability;
      mixture.rule = TwinMixture::Rule::Given;
    } else {
      // Weinberg's differential rule: as many dizygotic pairs of the same
      // sex as of different sexes, and a third of all twin pairs
      // monozygotic, so a pair of the same sex is monozygotic with
      // probability 1/2, and a pair whose sexes are not both known 1/3.
      mixture.mzProbability = sexesKnown ? 0.5 : 1.0 / 3.0;
      mixture.rule = TwinMixture::Rule::Weinberg;
    }
    mixtures.push_back(mixture);
  }
  constexpr std::size_t kMostMixtures = 10;
  if (mixtures.size() > kMostMixtures) {
    return "La famille compte " + std::to_string(mixtures.size()) +
           " paires de jumeaux de zygotie inconnue, au-delà de " + std::to_string(kMostMixtures) +
           " : dites pour certaines si ce sont de vrais ou de faux jumeaux.";
  }
  return {};
}

// The modes of a family in one part, accepted by Refusal, CheckTwins and
// TwinMixtures; the posteriors are left to the caller.
FamilyCalculation CalculateConnected(const Family& family, const Model& model, std::span<const int> modes,
                                     const CalculationLimits& limits, std::optional<double> mzProbability) {
  FamilyCalculation calculation;
  std::vector<TwinMixture> mixtures;
  calculation.error = TwinMixtures(family, mzProbability, mixtures);
  if (!calculation.ok()) return calculation;

  // Each way of taking the pairs of unknown zygosity (monozygotic or not)
  // is a calculation of its own; the answer is their mixture, each weighted
  // by the probability of that way times its likelihood.
  std::vector<std::uint8_t> merge(family.twins.size(), 0);
  const std::size_t ways = std::size_t{1} << mixtures.size();
  bool first = true;
  std::vector<std::vector<double>> logWeight;  // per mode, per way: log10 of weight times likelihood
  std::vector<FamilyCalculation> parts;
  for (std::size_t way = 0; way < ways; ++way) {
    double weight = 1.0;
    for (std::size_t t = 0; t < mixtures.size(); ++t) {
      const bool mz = ((way >> t) & 1U) != 0;
      merge[mixtures[t].group] = mz ? 1 : 0;
      weight *= mz ? mixtures[t].mzProbability : 1.0 - mixtures[t].mzProbability;
    }
    if (!(weight > 0.0)) continue;
    const detail::GenotypeVariables variables = detail::MergeGenotypeVariables(family, merge);
    FamilyCalculation part = CalculateVariables(family, variables, model, modes, limits);
    if (!part.ok()) return part;
    calculation.largestTable = std::max(calculation.largestTable, part.largestTable);
    if (first && ways == 1) {
      calculation.modes = std::move(part.modes);
      first = false;
      break;
    }
    first = false;
    for (FamilyModeResult& result : part.modes) {
      result.log10Likelihood += std::log10(weight);
    }
    parts.push_back(std::move(part));
  }
  if (!parts.empty()) {
    // The mixture, from the logarithms so that likelihoods that underflow
    // still mix.
    for (std::size_t m = 0; m < modes.size(); ++m) {
      FamilyModeResult mixed;
      mixed.mode = modes[m];
      mixed.log10Likelihood = -std::numeric_limits<double>::infinity();
      mixed.probabilities.assign(family.size(), GenotypeWeights{0.0, 0.0, 0.0});
      mixed.affectedRisk.assign(family.size(), 0.0);
      double top = -std::numeric_limits<double>::infinity();
      for (const FamilyCalculation& part : parts) {
        if (part.modes[m].possible) top = std::max(top, part.modes[m].log10Likelihood);
      }
      if (top > -std::numeric_limits<double>::infinity()) {
        double sum = 0.0;
        for (const FamilyCalculation& part : parts) {
          if (part.modes[m].possible) sum += std::pow(10.0, part.modes[m].log10Likelihood - top);
        }
        mixed.possible = true;
        mixed.log10Likelihood = top + std::log10(sum);
        mixed.likelihood = std::pow(10.0, mixed.log10Likelihood);
        for (const FamilyCalculation& part : parts) {
          const FamilyModeResult& r = part.modes[m];
          if (!r.possible) continue;
          const double share = std::pow(10.0, r.log10Likelihood - top) / sum;
          for (std::size_t i = 0; i < family.size(); ++i) {
            for (std::size_t c = 0; c < 3; ++c) mixed.probabilities[i][c] += share * r.probabilities[i][c];
            mixed.affectedRisk[i] += share * r.affectedRisk[i];
          }
        }
      }
      calculation.modes.push_back(std::move(mixed));
    }
  }
  calculation.twinMixtures = std::move(mixtures);
  return calculation;
}

}  // namespace

std::string detail::CalculationRefusal(const Family& family, const Model& model, std::span<const int> modes) {
  return Refusal(family, model, modes, Classes(family));
}

detail::ModeFactors detail::FactorsOfMode(const Family& family, const Model& model, int mode) {
  ModeFactors factors;
  FactorsOfMode(family, model, mode, factors);
  return factors;
}

void detail::FactorsOfMode(const Family& family, const Model& model, int mode, ModeFactors& factors) {
  factors.mode = mode;
  factors.persons.resize(family.size());
  int lastClass = 0;
  const Penetrance* penetrance = nullptr;
  for (std::size_t i = 0; i < family.size(); ++i) {
    const FamilyPerson& person = family.persons[i];
    if (penetrance == nullptr || person.liabilityClass != lastClass) {
      penetrance = model.Find(mode, person.liabilityClass);
      lastClass = person.liabilityClass;
    }
    PersonFactors& out = factors.persons[i];
    out.kind = KindOf(person.sex, mode);
    out.states = StateCount(out.kind);
    out.law = FounderLaw(person, out.kind, mode, model);
    out.penetrance = PenetranceByState(out.kind, *penetrance);
    const GenotypeWeights evidence = EvidenceWeights(person);
    for (int s = 0; s < out.states; ++s) {
      const double p = out.penetrance[static_cast<std::size_t>(s)];
      const double phenotype = person.phenotype == Phenotype::Affected ? p
                               : person.phenotype == Phenotype::Normal ? 1.0 - p
                                                                       : 1.0;
      out.evidence[static_cast<std::size_t>(s)] = phenotype * evidence[static_cast<std::size_t>(CopiesOf(out.kind, s))];
    }
  }
  const Kind parentKind = mode < 2 ? Kind::ThreeCopies : Kind::Man;
  factors.fatherStates = StateCount(parentKind);
  for (const Kind child : {Kind::ThreeCopies, Kind::Man, Kind::UnknownSex}) {
    if (mode < 2 && child != Kind::ThreeCopies) continue;
    TransmissionTable(child, mode, model, factors.fatherStates, 3,
                      factors.transmission[static_cast<std::size_t>(child)], StateCount(child));
  }
}

FamilyCalculation CalculateFamily(const Family& family, const Model& model, std::span<const int> modes,
                                  const CalculationLimits& limits, std::optional<double> mzProbability) {
  FamilyCalculation calculation;
  const Classes classes(family);
  calculation.error = Refusal(family, model, modes, classes);
  if (calculation.ok()) {
    if (auto fault = CheckTwins(family)) calculation.error = "Jumeaux : " + *fault + ".";
  }
  if (!calculation.ok()) return calculation;
  std::vector<TwinMixture> mixtures;
  calculation.error = TwinMixtures(family, mzProbability, mixtures);
  if (!calculation.ok() || modes.empty()) return calculation;

  const FamilyParts parts = FindParts(family);
  if (parts.count <= 1) {
    calculation = CalculateConnected(family, model, modes, limits, mzProbability);
    if (calculation.ok()) CompareModes(calculation);
    return calculation;
  }

  // Part by part: the likelihood is the product of the parts' (the sum of
  // their logarithms), each person's answers those of their part.
  calculation.parts = parts.count;
  const std::size_t n = family.size();
  for (const int mode : modes) {
    FamilyModeResult result;
    result.mode = mode;
    result.possible = true;
    result.likelihood = 1.0;
    result.probabilities.assign(n, GenotypeWeights{0.0, 0.0, 0.0});
    result.affectedRisk.assign(n, 0.0);
    calculation.modes.push_back(std::move(result));
  }
  std::vector<std::int32_t> local(n, kNoParent);
  std::vector<std::size_t> persons;
  for (std::uint32_t part = 0; part < parts.count; ++part) {
    const Family partFamily = PartOf(family, parts, part, local, persons);
    FamilyCalculation computed = CalculateConnected(partFamily, model, modes, limits, mzProbability);
    if (!computed.ok()) {
      FamilyCalculation refused;
      refused.error = std::move(computed.error);
      refused.beyondBound = computed.beyondBound;
      refused.parts = parts.count;
      return refused;
    }
    calculation.largestTable = std::max(calculation.largestTable, computed.largestTable);
    for (std::size_t k = 0; k < modes.size(); ++k) {
      FamilyModeResult& whole = calculation.modes[k];
      const FamilyModeResult& own = computed.modes[k];
      whole.possible = whole.possible && own.possible;
      whole.likelihood *= own.likelihood;
      whole.log10Likelihood += own.log10Likelihood;
      for (std::size_t j = 0; j < persons.size(); ++j) {
        whole.probabilities[persons[j]] = own.probabilities[j];
        whole.affectedRisk[persons[j]] = own.affectedRisk[j];
      }
    }
  }
  for (FamilyModeResult& result : calculation.modes) {
    if (result.possible) continue;
    // Nothing is known of anyone under a mode that one part rules out.
    result.likelihood = 0.0;
    result.log10Likelihood = -std::numeric_limits<double>::infinity();
    result.probabilities.assign(n, GenotypeWeights{0.0, 0.0, 0.0});
    result.affectedRisk.assign(n, 0.0);
  }
  calculation.twinMixtures = std::move(mixtures);
  CompareModes(calculation);
  return calculation;
}

std::vector<TwinMixture> TwinMixturesOf(const Family& family, std::optional<double> mzProbability) {
  std::vector<TwinMixture> mixtures;
  if (CheckTwins(family) || !TwinMixtures(family, mzProbability, mixtures).empty()) return {};
  return mixtures;
}

}  // namespace sylvane::family
