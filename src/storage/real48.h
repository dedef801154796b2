#pragma once
// The six-byte real of the settings file: one exponent byte, then a 39-bit
// fraction stored least significant byte first, with the sign in the top bit
// of the last byte. An exponent of 0 means the value 0; otherwise the value
// is (-1)^sign * 2^(exponent - 129) * (1 + fraction / 2^39).

#include <array>
#include <cstdint>

namespace sylvane {

using Real48 = std::array<std::uint8_t, 6>;

// Every six-byte pattern decodes to a finite double (at most about 1.7e38 in
// magnitude), exactly: the 40-bit significand fits a double's 53 bits.
double DecodeReal48(const Real48& bytes);

// Encodes a double, rounding the fraction to the nearest 39-bit value (ties
// away from zero). Magnitudes below 2^-128 and NaN become 0; magnitudes too
// large for the exponent byte, infinities included, become the largest
// six-byte value of the same sign. Any finite value within range that was
// decoded from six bytes with a non-zero exponent encodes back to the same
// six bytes.
Real48 EncodeReal48(double value);

}  // namespace sylvane
