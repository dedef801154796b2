#include "simulation/random.h"

namespace sylvane {

Random::Random(std::uint64_t seed) {
  // splitmix64 turns any seed, 0 included, into a state that is not all zero.
  for (auto& word : state_) {
    seed += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    word = z ^ (z >> 31);
  }
}

}  // namespace sylvane
