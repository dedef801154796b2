#pragma once
// Random numbers for the calculation. The rules draw whole percentages; the
// engine takes the source by reference, so the program seeds one generator
// from the clock and tests fix the seed or feed a sequence of their own.

#include <cstdint>

namespace sylvane {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // A uniform integer in 1..100.
  virtual int UniformPercent() = 0;
};

// xoshiro256** over a state spread from the seed by splitmix64.
class Random final : public RandomSource {
 public:
  explicit Random(std::uint64_t seed);

  std::uint64_t Next() {
    const std::uint64_t result = Rotate(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotate(state_[3], 45);
    return result;
  }

  // Multiplies a 64-bit draw by 100 and keeps the high part; the few draws
  // whose low part falls under 2^64 mod 100 are drawn again, so every value
  // is exactly equally likely.
  int UniformPercent() override {
    constexpr std::uint64_t kRange = 100;
    constexpr std::uint64_t kRejectBelow = (0 - kRange) % kRange;  // 2^64 mod 100
    unsigned __int128 product = static_cast<unsigned __int128>(Next()) * kRange;
    while (static_cast<std::uint64_t>(product) < kRejectBelow) {
      product = static_cast<unsigned __int128>(Next()) * kRange;
    }
    return static_cast<int>(product >> 64) + 1;
  }

 private:
  static std::uint64_t Rotate(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

  std::uint64_t state_[4];
};

}  // namespace sylvane
