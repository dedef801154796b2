#pragma once
// The numbers of the calculations' options, read strictly: the whole text
// must be the number, within its range.

#include <cstdint>
#include <optional>
#include <string_view>

namespace sylvane {

// A whole number in min..max, decimal digits with an optional sign.
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t min, std::int64_t max);

// Any 64-bit seed, decimal.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// A finite real in min..max ("0.01", "1e-3").
std::optional<double> ParseReal(std::string_view text, double min, double max);

// A number as people write one in French too: as ParseReal, or with a
// decimal comma ("0,0204"), or as a fraction of two such numbers ("1/25").
std::optional<double> ParseFrenchReal(std::string_view text, double min, double max);

}  // namespace sylvane
