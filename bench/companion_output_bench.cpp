// The companion's JSON of a family's results, written value by value as
// `exact` writes it, on generated loop-free families of 1,000 to 100,000
// persons under the four modes; beside it, as a yardstick, the same results
// built as a document tree and dumped, as the output was once written. The
// bytes go to a stream that counts them.

#include <benchmark/benchmark.h>

#include <ostream>
#include <streambuf>

#include "cli/family_output.h"
#include "cli/json_writer.h"
#include "family/calculation.h"
#include "family/family_json.h"
#include "support/family_generator.h"

namespace sylvane {
namespace {

constexpr int kAllModes[] = {0, 1, 2, 3};

// A stream that keeps nothing and counts what it is given.
class CountingBuffer : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return c;
  }
};

struct Computed {
  family::Family family;
  family::Model model;
  family::FamilyCalculation calculation;
};

Computed Compute(int persons) {
  Computed c{test::LoopFreeFamily(persons, 11), test::GeneratedFamilyModel(), {}};
  c.calculation = family::CalculateFamily(c.family, c.model, kAllModes);
  return c;
}

void Count(benchmark::State& state, std::size_t persons, std::size_t bytes) {
  state.counters["persons"] = static_cast<double>(persons);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_FamilyJsonWritten(benchmark::State& state) {
  const Computed c = Compute(static_cast<int>(state.range(0)));
  CountingBuffer buffer;
  std::ostream out(&buffer);
  for (auto _ : state) {
    buffer.bytes = 0;
    JsonWriter json(out);
    WriteFamilyResultJson(json, c.family, c.model, c.calculation);
    json.Finish();
  }
  Count(state, c.family.size(), buffer.bytes);
}
BENCHMARK(BM_FamilyJsonWritten)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The yardstick: the same object as a tree, then dumped.
void BM_FamilyJsonAsDocument(benchmark::State& state) {
  using Json = nlohmann::ordered_json;
  const Computed c = Compute(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    Json json;
    json["family"] = c.family.name;
    json["model"] = family::ModelToJson(c.model);
    Json modes = Json::array();
    for (std::size_t k = 0; k < c.calculation.modes.size(); ++k) {
      const family::FamilyModeResult& result = c.calculation.modes[k];
      Json persons = Json::array();
      for (std::size_t i = 0; i < c.family.size(); ++i) {
        const family::FamilyPerson& p = c.family.persons[i];
        Json person{{"id", p.id},
                    {"sex", FamilySexKey(p.sex)},
                    {"phenotype", FamilyPhenotypeKey(p.phenotype)},
                    {"probabilities", result.probabilities[i]}};
        if (p.phenotype == family::Phenotype::Unknown) person["affectedRisk"] = result.affectedRisk[i];
        persons.push_back(std::move(person));
      }
      modes.push_back(Json{{"mode", result.mode},
                           {"possible", result.possible},
                           {"likelihood", result.likelihood},
                           {"log10Likelihood", result.log10Likelihood},
                           {"posterior", c.calculation.posterior[k]},
                           {"persons", std::move(persons)}});
    }
    json["modes"] = std::move(modes);
    const std::string text = json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  Count(state, c.family.size(), bytes);
}
BENCHMARK(BM_FamilyJsonAsDocument)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sylvane
