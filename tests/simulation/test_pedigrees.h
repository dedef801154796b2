#pragma once
// Helpers shared by the simulation tests: a builder that lays out small
// pedigrees the way the editor does, a fixed sequence of random numbers and
// an observer that records what a run reports.

#include <gtest/gtest.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "pedigree/pedigree.h"
#include "simulation/progress.h"
#include "simulation/random.h"

namespace sylvane::testing {

inline Person Member(std::uint8_t sex, std::uint8_t phenotype, int carrierRisk = 0, bool external = false) {
  Person p = EmptyPerson;
  p.sex = sex;
  p.phenotype = phenotype;
  p.carrierRisk = static_cast<std::int16_t>(carrierRisk);
  p.external = external;
  p.present = true;
  return p;
}

inline Person External(std::uint8_t sex, std::uint8_t phenotype, int carrierRisk) {
  Person p = Member(sex, phenotype, carrierRisk, true);
  p.married = true;
  return p;
}

// Lays out a pedigree member by member. Children must be added family by
// family in the order of their parents' slots, and a spouse right after the
// child who marries, as the editor's layout requires. Every member records
// the members whose alleles it receives.
class PedigreeBuilder {
 public:
  struct Entry {
    int generation, slot;
    int parentA = -1, parentB = -1;  // member indices; -1 for a married-in person
  };

  PedigreeBuilder(const Person& founder, const Person& spouse) {
    NewPedigree(pedigree_);
    pedigree_.grid.At(1, 1) = founder;
    pedigree_.grid.At(1, 2) = spouse;
    entries_ = {{1, 1}, {1, 2}};
    next_ = {0, 3, 1, 1, 1, 1};
  }

  // Adds a blood-relative child of member `parent` and its spouse.
  int AddChild(int parent, const Person& child) {
    const Entry& p = entries_[static_cast<std::size_t>(parent)];
    const int g = p.generation + 1;
    const int s = next_[static_cast<std::size_t>(g)]++;
    assert(g <= kGenerations && s <= kSlots);
    pedigree_.grid.At(g, s) = child;
    ++pedigree_.grid.At(p.generation, p.slot).childCount;
    entries_.push_back({g, s, parent, SpouseOf(parent)});
    return static_cast<int>(entries_.size()) - 1;
  }

  // Marries the child added last and adds its spouse after it.
  int Marry(int child, const Person& spouse) {
    const Entry c = entries_[static_cast<std::size_t>(child)];
    const int s = next_[static_cast<std::size_t>(c.generation)]++;
    assert(s == c.slot + 1 && s <= kSlots);
    pedigree_.grid.At(c.generation, c.slot).married = true;
    pedigree_.grid.At(c.generation, s) = spouse;
    const Entry& parent = entries_[static_cast<std::size_t>(c.parentA)];
    ++pedigree_.grid.At(parent.generation, parent.slot).childCount;
    entries_.push_back({c.generation, s});
    spouses_.push_back({child, static_cast<int>(entries_.size()) - 1});
    return static_cast<int>(entries_.size()) - 1;
  }

  const Pedigree& pedigree() const { return pedigree_; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  int SpouseOf(int member) const {
    if (member == 0) return 1;
    for (const auto& [who, spouse] : spouses_) {
      if (who == member) return spouse;
    }
    assert(false && "a parent must be married before it has children");
    return member;
  }

  Pedigree pedigree_;
  std::vector<Entry> entries_;
  std::vector<std::pair<int, int>> spouses_;
  std::array<int, kGenerations + 1> next_{};
};

// Hands out the given numbers in order and counts what was drawn.
class FixedSequence final : public RandomSource {
 public:
  explicit FixedSequence(std::vector<int> numbers) : numbers_(std::move(numbers)) {}
  int UniformPercent() override {
    if (drawn_ >= numbers_.size()) {
      ADD_FAILURE() << "more random numbers drawn than the " << numbers_.size() << " given";
      return 100;
    }
    return numbers_[drawn_++];
  }
  std::size_t drawn() const { return drawn_; }

 private:
  std::vector<int> numbers_;
  std::size_t drawn_ = 0;
};

// Records every report of a run; asks to stop after `stopAfter` trees.
class RecordingObserver final : public SimulationObserver {
 public:
  struct Accepted {
    std::int32_t counter;
    double err;
    bool operator==(const Accepted&) const = default;
  };

  void RunStarting(int mode) override { started.push_back(mode); }
  void TreeAccepted(std::int32_t counter, double err) override { accepted.push_back({counter, err}); }
  bool StopRequested() override {
    ++stopQuestions;
    return stopAfter > 0 && stopQuestions >= stopAfter;
  }
  void RunFinished(int mode) override { finished.push_back(mode); }

  int stopAfter = 0;
  int stopQuestions = 0;
  std::vector<int> started, finished;
  std::vector<Accepted> accepted;
};

}  // namespace sylvane::testing
