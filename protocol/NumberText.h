#pragma once
// Numbers written as text the way the wire expects: the shortest decimal that reads back as
// the same double, in the layout of ECMAScript's Number-to-String.

#include <string>

namespace nestora::protocol {

/// Shortest round-trip decimal text of a number: integers without a fraction ("5"), plain
/// decimals up to 21 integer digits and down to 1e-6 ("0.1", "0.000001"), exponent form beyond
/// ("1e+21", "1.5e-7"); "NaN", "Infinity", "-Infinity"; minus zero gives "0".
std::string formatNumber(double value);

}  // namespace nestora::protocol
