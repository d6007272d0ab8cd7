/*
 * Computes the points, block count, sound and praise word for one removal report. Ruby and bomb
 * reports have fixed points and return early; others are summed over their colour and multiplier
 * groups, with irons added on top. The final points choose the sound and praise.
 */
#include "game/gameplay/score/RemovalScore.h"

#include <algorithm>
#include <limits>

#include "game/config/SoundNames.h"
#include "game/figures/JsonValue.h"
#include "game/mobile/Config.h"

namespace nestora {

namespace {

constexpr int64_t MAX_POINTS = std::numeric_limits<int32_t>::max();
constexpr int32_t JELLY_MANY_FROM = 1000;
constexpr int32_t AMAZING_FROM = 3000;
constexpr int32_t BRILLIANT_FROM = 4000;
// No window holds more blocks than this; a larger count in a report is bad input.
constexpr int64_t MAX_COUNT = 100000;

int64_t clampCount(const nlohmann::json& value) {
    return std::clamp<int64_t>(JsonValue::toInt(value), 0, MAX_COUNT);
}

bool flag(const nlohmann::json& report, const char* key) {
    const auto it = report.find(key);
    return it != report.end() && JsonValue::truthy(*it);
}

int64_t clampPoints(int64_t points) {
    return std::clamp<int64_t>(points, 0, MAX_POINTS);
}

// n^2 x 10 for plain stones, n^4 x 20 for doubled ones, n^4 x 40 from tripled on.
int64_t groupPoints(int64_t n, int64_t multiplier) {
    // Five plain stones give 5 * 5 * 10 = 250, five doubled ones 625 * 20 = 12500, and five
    // tripled ones 625 * 40 = 25000.
    if (multiplier <= 1) return n * n * 10;
    const int64_t factor = multiplier == 2 ? 2 : 4;
    // n is at most MAX_COUNT, so n^4 x 40 stays far below the 64-bit limit.
    return n * n * n * n * 10 * factor;
}

}  // namespace

// Clamping each total first keeps the 64-bit sum from overflowing; a negative total counts as 0.
int32_t RemovalScore::saturatedSum(int64_t a, int64_t b) {
    return static_cast<int32_t>(clampPoints(clampPoints(a) + clampPoints(b)));
}

RemovalScore RemovalScore::of(const nlohmann::json& report) {
    RemovalScore score;
    if (!report.is_object()) return score;
    if (flag(report, "isRuby")) {
        score.points = Config::RUBY_POINTS;
        return score;
    }
    if (flag(report, "isBomb")) {
        score.points = Config::POINTS_FOR_BOMB;
        return score;
    }
    const bool booster = flag(report, "isBooster");
    int64_t points = 0;
    int64_t counted = 0;
    if (const auto colours = report.find("colors"); colours != report.end() && colours->is_object()) {
        for (const auto& [colour, byMultiplier] : colours->items()) {
            if (!byMultiplier.is_object()) continue;
            for (const auto& [key, count] : byMultiplier.items()) {
                const int64_t n = clampCount(count);
                // The multiplier is an object key and so arrives as text; it is wrapped as JSON to
                // be converted like other values.
                const int64_t multiplier = JsonValue::toInt(nlohmann::json(key), 1);
                // Each group is scored by itself: two colours with five plain stones each give 250
                // + 250 = 500, while ten of one colour give 1000.
                points = clampPoints(points +
                                     (booster ? n * Config::POINTS_FOR_BOOSTER : groupPoints(n, multiplier)));
                counted = std::min(counted + n, MAX_COUNT);
            }
        }
    }
    // Irons earn the flat booster rate even without a booster, and are not added to `counted`.
    points = clampPoints(points + clampCount(JsonValue::intAt(report, "irons")) * Config::POINTS_FOR_BOOSTER);
    score.points = static_cast<int32_t>(points);
    score.counted = static_cast<int32_t>(counted);
    // A total of 999 gets the ordinary sound, 1000 the stronger one; praise starts at 3000 and
    // changes at 4000.
    if (score.points < JELLY_MANY_FROM) {
        score.sound = SoundNames::COLLECT;
    } else {
        score.sound = SoundNames::JELLY_MANY;
        if (score.points >= BRILLIANT_FROM)
            score.praise = "BRILLIANT";
        else if (score.points >= AMAZING_FROM)
            score.praise = "AMAZING";
    }
    return score;
}

}  // namespace nestora
