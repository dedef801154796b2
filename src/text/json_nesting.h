#pragma once
// A guard the JSON readers pass a text through before parsing it: a text
// that nests its brackets too deep is no form of ours, and refusing it at
// once keeps a hand-made file from driving the parser arbitrarily deep.

#include <string_view>

namespace sylvane {

// True when no bracket ('[' or '{') nests deeper than `limit` outside
// strings; a closing bracket with none open is left to the parser.
bool NestingWithinLimit(std::string_view text, int limit);

}  // namespace sylvane
