/*
 * Keeps the road points of one location in a static table, which init() fills and the two lookups
 * read. init() goes through the layers of the layout's frame "1" and takes the level from each
 * part's name. The table does not follow the player: after a change of location it holds the old
 * points until init() runs again. While it is empty, getCoordsForLevel() answers (0, 0) and
 * spanX() answers nothing.
 */
#include "game/gui/map/MapRoadPointsCoords.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::array<std::optional<vexel::Point>, Config::LEVELS_IN_ONE_LOCATION>& table() {
    static std::array<std::optional<vexel::Point>, Config::LEVELS_IN_ONE_LOCATION> entries;
    return entries;
}

double numberAt(const nlohmann::json& placement, const char* key) {
    auto it = placement.find(key);
    if (it == placement.end() || !it->is_number()) return 0;
    return it->get<double>();
}

}  // namespace

void MapRoadPointsCoords::init() {
    // Emptied before the layout is looked up, so a missing or malformed one leaves no points of
    // the previous location behind.
    table().fill(std::nullopt);
    const int32_t location = Config::iam ? Config::iam->loc() : 1;
    auto layout = ScreenSources::object("LEVEL" + std::to_string(location));
    if (!layout || !layout->is_object()) return;
    auto data = layout->find("data");
    if (data == layout->end() || !data->is_object()) return;
    auto frame = data->find("1");
    if (frame == data->end() || !frame->is_array()) return;
    for (const auto& layer : *frame) {
        if (!layer.is_object()) continue;
        for (const auto& [name, placement] : layer.items()) {
            if (name.find("ROAD_POINT") == std::string::npos || !placement.is_object()) continue;
            const auto cut = name.find("__");
            if (cut == std::string::npos) continue;
            // "ROAD_POINT__7" gives 7 and fills index 6. If two layers name the same level, the
            // later one wins.
            const int32_t n = JsonValue::toInt(name.substr(cut + 2), 0);
            if (n < 1 || n > Config::LEVELS_IN_ONE_LOCATION) continue;
            table()[static_cast<size_t>(n - 1)] =
                vexel::Point{numberAt(placement, "X"), numberAt(placement, "Y")};
        }
    }
}

vexel::Point MapRoadPointsCoords::getCoordsForLevel(int32_t level) {
    if (level < 1 || level > Config::LEVELS_IN_ONE_LOCATION) return {0, 0};
    return table()[static_cast<size_t>(level - 1)].value_or(vexel::Point{0, 0});
}

std::optional<MapRoadPointsCoords::Span> MapRoadPointsCoords::spanX() {
    std::optional<Span> span;
    for (const auto& entry : table()) {
        if (!entry) continue;
        // The first point seeds both edges, so no false 0 enters the span: points at -300 and -120
        // give exactly -300 to -120.
        if (!span) span = Span{entry->x, entry->x};
        span->left = std::min(span->left, entry->x);
        span->right = std::max(span->right, entry->x);
    }
    return span;
}

void MapRoadPointsCoords::resetForTests() {
    table().fill(std::nullopt);
}

namespace {
const vexel::TestReset resetsCoords{vexel::ResetStage::Services, &MapRoadPointsCoords::resetForTests};
}  // namespace

}  // namespace nestora
