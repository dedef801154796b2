#include "storage/real48.h"

#include <cmath>

namespace sylvane {

namespace {

constexpr int kExponentBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kFractionLimit = std::uint64_t{1} << kFractionBits;

Real48 Pack(int exponent, std::uint64_t fraction, bool negative) {
  Real48 bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) {
    bytes[1 + i] = static_cast<std::uint8_t>((fraction >> (8 * i)) & 0xFF);
  }
  if (negative) bytes[5] |= 0x80;
  return bytes;
}

}  // namespace

double DecodeReal48(const Real48& bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 4; i >= 0; --i) {
    fraction = (fraction << 8) | bytes[1 + i];
  }
  fraction &= kFractionLimit - 1;  // drops the sign bit
  const double significand = 1.0 + std::ldexp(static_cast<double>(fraction), -kFractionBits);
  const double magnitude = std::ldexp(significand, bytes[0] - kExponentBias);
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

Real48 EncodeReal48(double value) {
  if (std::isnan(value) || value == 0.0) return Real48{};
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return Pack(255, kFractionLimit - 1, negative);

  // frexp gives |value| = m * 2^p with m in [0.5, 1), so |value| is
  // (2m) * 2^(p - 1) with 2m in [1, 2).
  int power = 0;
  const double m = std::frexp(std::fabs(value), &power);
  int exponent = power - 1 + kExponentBias;
  // 2m - 1 is exact, and scaling by 2^39 is exact; only the rounding to a
  // whole number loses the bits the six-byte form cannot hold.
  const double scaled = std::ldexp(2.0 * m - 1.0, kFractionBits);
  auto fraction = static_cast<std::uint64_t>(std::llround(scaled));
  if (fraction == kFractionLimit) {  // rounding carried into the exponent
    fraction = 0;
    ++exponent;
  }
  if (exponent < 1) return Real48{};
  if (exponent > 255) return Pack(255, kFractionLimit - 1, negative);
  return Pack(exponent, fraction, negative);
}

}  // namespace sylvane
