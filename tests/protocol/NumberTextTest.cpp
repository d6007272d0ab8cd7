/*
 * Checks formatNumber against fixed texts and by reading its output back. The text has to be the
 * shortest one that still gives the same double.
 */
#include "protocol/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(NumberText, WritesShortestDecimalInEcmaScriptLayout) {
    struct Case {
        double value;
        std::string text;
    };
    // The cases stand on both sides of each change of layout: exponents begin at 1e21 and below
    // 0.000001, so 1e20 is written out in full and 1e-7 is not. Negative zero loses its sign.
    const std::vector<Case> cases = {
        {0.0, "0"},
        {-0.0, "0"},
        {5.0, "5"},
        {100.0, "100"},
        {-1.5, "-1.5"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456.789, "123456.789"},
        {9007199254740992.0, "9007199254740992"},
        {1e20, "100000000000000000000"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e21, "1e+21"},
        {1.5e21, "1.5e+21"},
        {0.000001, "0.000001"},
        {0.0000015, "0.0000015"},
        {1e-7, "1e-7"},
        {1.5e-7, "1.5e-7"},
        {1.23e-18, "1.23e-18"},
        {-2e-7, "-2e-7"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(nestora::protocol::formatNumber(c.value), c.text) << c.text;
}

TEST(NumberText, TextReadsBackAsTheSameNumber) {
    double value = 1.0;
    for (int i = 0; i < 200; ++i) {
        // The sign alternates and the size grows to about 1e113, so long exponents are covered
        // without overflow.
        value *= -3.7;
        const double read = std::stod(nestora::protocol::formatNumber(value));
        // Compared exactly, without tolerance: one lost digit would fail.
        EXPECT_EQ(read, value);
    }
}

}  // namespace
