/*
 * Checks the conversion between double and the six-byte Real48 format. Known byte patterns fix the
 * layout, edge values fix what happens at zero and outside the range, and two seeded random loops
 * check exact round trips and the rounding error. The seeds are constant, so a failure repeats.
 */
#include "storage/real48.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace sylvane {
namespace {

struct KnownReal {
  double value;
  // The exponent comes first, then the fraction from its lowest byte up, with the sign in the top
  // bit of the last byte. For 100 = 1.5625 * 2^6 the exponent is 135 = 0x87, and 0.5625 * 128 = 72
  // = 0x48 is the last byte.
  Real48 bytes;
};

// Values whose six bytes are worked out by hand: exponent e = 129 + the
// power of two, fraction = (value / 2^power - 1) * 2^39 rounded.
const KnownReal kKnownReals[] = {
    {0.01, {0x7A, 0x71, 0x3D, 0x0A, 0xD7, 0x23}},  {100.0, {0x87, 0x00, 0x00, 0x00, 0x00, 0x48}},
    {1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x00}},   {-1.0, {0x81, 0x00, 0x00, 0x00, 0x00, 0x80}},
    {0.5, {0x80, 0x00, 0x00, 0x00, 0x00, 0x00}},   {-2.5, {0x82, 0x00, 0x00, 0x00, 0x00, 0xA0}},
    {0.001, {0x77, 0x8D, 0x97, 0x6E, 0x12, 0x03}}, {0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
};

TEST(Real48Test, KnownValuesEncodeAndDecodeBothWays) {
  for (const KnownReal& known : kKnownReals) {
    SCOPED_TRACE(known.value);
    EXPECT_EQ(EncodeReal48(known.value), known.bytes);
    // Values such as 0.01 have no exact form in 39 fraction bits, so decoding is compared with a
    // tolerance.
    EXPECT_NEAR(DecodeReal48(known.bytes), known.value, std::fabs(known.value) * 0x1p-39);
  }
}

TEST(Real48Test, ExponentZeroIsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(DecodeReal48({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 0.0);
  EXPECT_EQ(EncodeReal48(0.0), Real48{});
  // The sign of a negative zero is dropped, so zero has a single encoding.
  EXPECT_EQ(EncodeReal48(-0.0), Real48{});
}

TEST(Real48Test, ExtremeBytesDecodeToFiniteValues) {
  const double largest = DecodeReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
  EXPECT_TRUE(std::isfinite(largest));
  // Exponent 255 stands for 2^126, and 39 one bits of fraction give 2 - 2^-39. No pattern is
  // reserved for infinity or NaN.
  EXPECT_DOUBLE_EQ(largest, std::ldexp(2.0 - 0x1p-39, 126));
  EXPECT_EQ(DecodeReal48({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -largest);
  EXPECT_EQ(DecodeReal48({0x01, 0, 0, 0, 0, 0}), std::ldexp(1.0, -128));
}

// Too large a value becomes the largest one with the same sign. NaN and values too small for the
// exponent become zero.
TEST(Real48Test, OutOfRangeValuesSaturateOrVanish) {
  const Real48 largest{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
  const Real48 smallestNegative{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(EncodeReal48(1e300), largest);
  EXPECT_EQ(EncodeReal48(std::numeric_limits<double>::infinity()), largest);
  EXPECT_EQ(EncodeReal48(-std::numeric_limits<double>::infinity()), smallestNegative);
  EXPECT_EQ(EncodeReal48(std::numeric_limits<double>::quiet_NaN()), Real48{});
  EXPECT_EQ(EncodeReal48(1e-300), Real48{});
  EXPECT_EQ(EncodeReal48(std::numeric_limits<double>::denorm_min()), Real48{});
}

TEST(Real48Test, RoundingThatCarriesIntoTheExponent) {
  // Just below 2: the fraction rounds up to 2^39, which must become 2.0.
  EXPECT_EQ(EncodeReal48(std::nextafter(2.0, 0.0)), (Real48{0x82, 0, 0, 0, 0, 0}));
  // Just below the largest value's next binade: saturates, no wrap to 0.
  EXPECT_EQ(EncodeReal48(std::nextafter(std::ldexp(1.0, 127), 0.0)),
            (Real48{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(Real48Test, EveryNonZeroPatternRoundTripsExactly) {
  std::mt19937_64 random(48);
  for (int i = 0; i < 20000; ++i) {
    Real48 bytes{};
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    // A pattern with exponent 0 decodes to zero and would come back as six zero bytes, so it
    // cannot round trip.
    if (bytes[0] == 0) bytes[0] = 1;
    ASSERT_EQ(EncodeReal48(DecodeReal48(bytes)), bytes);
  }
}

TEST(Real48Test, EncodingKeepsThirtyNineBitsOfPrecision) {
  std::mt19937_64 random(39);
  // e^85 is about 2^122.6, so the values stay inside the format's range and neither saturate nor
  // vanish.
  std::uniform_real_distribution<double> exponent(-85.0, 85.0);
  for (int i = 0; i < 20000; ++i) {
    const double value = std::exp(exponent(random)) * ((i & 1) ? -1 : 1);
    const double back = DecodeReal48(EncodeReal48(value));
    // Rounding to nearest is off by at most half of the last fraction bit, which is 2^-40 of the
    // value's power of two.
    ASSERT_LE(std::fabs(back - value), std::fabs(value) * 0x1p-40) << value;
  }
}

}  // namespace
}  // namespace sylvane
