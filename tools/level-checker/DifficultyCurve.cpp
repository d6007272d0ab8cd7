/*
 * Turns the greedy player's win rates into one curve per location and judges whether the curve
 * falls. locationCurves groups the level figures by location and reduces each complete location to
 * four rates; curveFaults then compares these, and curveLine puts them into a table line. Rates
 * are fractions from 0 to 1 and become percentages only in the text.
 */
#include "tools/level-checker/DifficultyCurve.h"

#include <array>
#include <cstdio>
#include <map>

namespace nestora::levelcheck {

namespace {

constexpr int32_t LEVELS = 15;

std::string percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", rate * 100);
    return text;
}

// `from` counts from 0 and must leave five entries: 5 averages levels 6 to 10, and 10 is the
// highest start that fits.
double meanOf(const std::array<double, LEVELS>& rates, int32_t from) {
    double sum = 0;
    for (int32_t n = from; n < from + 5; ++n) sum += rates[static_cast<size_t>(n)];
    return sum / 5;
}

}  // namespace

std::vector<LocationCurve> locationCurves(const std::vector<LevelFigures>& levels) {
    struct Seen {
        std::array<double, LEVELS> rates{};
        std::array<bool, LEVELS> played{};
    };
    std::map<int32_t, Seen> byLocation;
    for (const auto& l : levels) {
        const auto* greedy = l.player(PlayerKind::Greedy);
        if (l.location < 1 || l.level < 1 || l.level > LEVELS || !greedy || greedy->games.empty()) continue;
        auto& seen = byLocation[l.location];
        seen.rates[static_cast<size_t>(l.level - 1)] = greedy->winRate();
        seen.played[static_cast<size_t>(l.level - 1)] = true;
    }
    std::vector<LocationCurve> curves;
    for (const auto& [location, seen] : byLocation) {
        bool whole = true;
        for (bool p : seen.played) whole = whole && p;
        // A level not played still has the rate 0, which would pull its mean down, so an
        // incomplete location gets no curve.
        if (!whole) continue;
        curves.push_back({location, meanOf(seen.rates, 0), meanOf(seen.rates, 5), meanOf(seen.rates, 10),
                          seen.rates[LEVELS - 1]});
    }
    return curves;
}

std::vector<std::string> curveFaults(const LocationCurve& c) {
    const std::string name = "location-" + std::to_string(c.location) + ": ";
    std::vector<std::string> faults;
    // Equal rates count as a fault too. The comparison uses the unrounded rates, so 0.804 against
    // 0.801 passes though both print as "80 %".
    if (!(c.first > c.last))
        faults.push_back(name + "the greedy player wins the last five levels (" + percent(c.last) +
                         ") as often as the first five (" + percent(c.first) + ") or more");
    if (!(c.fifteenth < c.first))
        faults.push_back(name + "level 15 (" + percent(c.fifteenth) +
                         ") is won as often as the first five levels (" + percent(c.first) + ") or more");
    return faults;
}

std::string curveLine(const LocationCurve& c) {
    return "location " + std::to_string(c.location) + ": greedy wins levels 1-5 " + percent(c.first) +
           ", 6-10 " + percent(c.middle) + ", 11-15 " + percent(c.last) + ", level 15 " +
           percent(c.fifteenth);
}

}  // namespace nestora::levelcheck
