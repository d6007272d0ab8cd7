/*
 * Builds the picture of one location from its layout and keeps track of what it has placed. init()
 * reads the layout into `data`; updateVisibility() then passes each part not yet in addedSprites_
 * to place(), which has build() make the element and wraps it with the layout's position, scale,
 * rotation and alpha. Animals and layout elements are also remembered by weak pointers, through
 * which the reels are started and stopped. After clear() the parts can be placed again without
 * another reading.
 */
#include "game/gui/map/MapTileGraphics.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "game/animals/BaseAnimal.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/fabrics/AnimalsCreator.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/XPMath.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

// A missing, non-numeric or infinite value yields the fallback, so a broken entry cannot put NaN
// into a position or scale.
double numberAt(const nlohmann::json& placement, const char* key, double fallback) {
    auto it = placement.find(key);
    if (it == placement.end() || !it->is_number()) return fallback;
    const double v = it->get<double>();
    return std::isfinite(v) ? v : fallback;
}

std::string upper(std::string text) {
    // The unsigned char matters: toupper() is undefined for negative values, which a plain char
    // may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

const std::vector<std::string>& MapTileGraphics::animalsOf(int32_t location) {
    static const std::map<int32_t, std::vector<std::string>> table = {
        {1, {"BIRD_PAVLIN_2"}},
        {2, {"BIRD_SOVA_3"}},
        {3, {"BIRD_STRAUS_2"}},
        {4, {"BIRD_FLAMINGO_1"}},
        {5, {"BIRD_PENGUIN_2"}},
        {6, {"BIRD_PELIKAN_2", "GRASS61", "CACTUS2_LEVEL6", "CACTUS1_LEVEL6"}},
        {7, {"BIRD_STORK_STAY", "FLOWERS7_LEVEL7", "FLOWERS8_LEVEL7"}},
        {8, {"BIRD_POPUGAJ_STAY", "FLOWER1_LEVEL8", "FLOWER2_LEVEL8"}},
        {9, {"BIRD_GROUSE", "GRASS3_LEVEL9", "GRASS2_LEVEL9"}},
        {10, {"BIRD_KUKU_BG"}},
        {11,
         {"BIRD_SEAHEN_STAY", "FISH1_LEVEL11", "FISH3_LEVEL11", "FISH4_LEVEL11", "FISH5_LEVEL11",
          "KALMAR0_LEVEL11", "KALMAR16_LEVEL11", "KALMAR17_LEVEL11"}},
        {12,
         {"BIRD_SWAN_MAP", "LEVEL12_ANIM7", "LEVEL12_ANIM6", "LEVEL12_ANIM3", "LEVEL12_ANIM2",
          "LEVEL12_ANIM1"}},
        {13, {"FIREBIRD_LEVEL13"}},
    };
    // Static because the function returns a reference, which must outlive the call for locations
    // beyond the table too.
    static const std::vector<std::string> none;
    auto it = table.find(location);
    return it == table.end() ? none : it->second;
}

MapTileGraphics::MapTileGraphics(int32_t location, const Map&) : location_(location) {
    dialog_ = std::make_shared<vexel::DisplayGroup>();
    // Layout coordinates count from the tile's centre, so the parts hang on a group placed there.
    dialog_->setPosition(Config::MAP_TILE_W / 2, Config::MAP_TILE_H / 2);
    addChild(dialog_);
}

bool MapTileGraphics::isFar() const {
    const int32_t playerLocation = Config::iam ? Config::iam->loc() : 1;
    // With three free locations and the player at 2, location 3 is still drawn and location 4 is
    // far. Once the player reaches 4 it is drawn, and 5 becomes the first far one.
    return playerLocation < location_ && location_ > static_cast<int32_t>(Config::FREE_LOCATIONS_NUM);
}

void MapTileGraphics::init() {
    if (graphicsInitiated_ || isFar()) return;
    // Set before the layout is looked up, so a missing one is not asked for again; `data` then
    // stays an empty array and nothing is placed.
    graphicsInitiated_ = true;
    data = nlohmann::json::array();
    auto layout = ScreenSources::object("LEVEL" + std::to_string(location_));
    if (!layout || !layout->is_object()) return;
    auto frames = layout->find("data");
    if (frames == layout->end() || !frames->is_object()) return;
    auto first = frames->find("1");
    if (first != frames->end() && first->is_array()) data = *first;
}

void MapTileGraphics::updateVisibility() {
    // Before init() `data` is null rather than an array, so an early call ends here.
    if (isFar() || !data.is_array()) return;
    const int32_t playerLocation = Config::iam ? Config::iam->loc() : 1;
    const int32_t playerLevel = Config::iam ? Config::iam->level() : 1;
    for (const auto& layer : data) {
        if (!layer.is_object()) continue;
        for (const auto& [name, placement] : layer.items()) {
            // Parts already placed are passed over, which makes repeated calls cheap and free of
            // duplicates.
            if (addedSprites_.count(name) != 0 || !placement.is_object()) continue;
            // The group is left out in locations the player has passed and, in the current one,
            // from level 12 on. This only prevents placing: one that already stands stays until
            // clear().
            if (name == "MAP_VARAN_FROG" &&
                (location_ < playerLocation || (location_ == playerLocation && playerLevel > 11)))
                continue;
            place(name, placement);
        }
    }
}

std::shared_ptr<vexel::DisplayNode> MapTileGraphics::build(const std::string& name, const std::string& base) {
    auto& src = ScreenSources::get();
    // The order of the tests decides the factory: the element list and the road first, then the
    // animals, and a still picture for the rest. The road is matched by its full name, such as
    // "LEV4_ROAD", the others by the name without its "__" suffix.
    const bool fromElements =
        std::find(_FROM_ELEMENTS.begin(), _FROM_ELEMENTS.end(), base) != _FROM_ELEMENTS.end() ||
        name == "LEV" + std::to_string(location_) + "_ROAD";
    if (fromElements) return src.elementsCreatorGet ? src.elementsCreatorGet(name, "") : nullptr;
    const auto& animals = animalsOf(location_);
    if (std::find(animals.begin(), animals.end(), base) != animals.end() ||
        base.find("ANIM") != std::string::npos)
        return AnimalsCreator::get(name);
    auto still = ScreenSources::ask(src.getMovieInAllAtlas, base);
    if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(still)) clip->stop();
    if (still) {
        // Centres the picture on its wrapper's origin in whole units: a width of 101 gives x =
        // -50.
        still->setX(-std::floor(still->width() / 2));
        still->setY(-std::floor(still->height() / 2));
    }
    return still;
}

void MapTileGraphics::place(const std::string& name, const nlohmann::json& placement) {
    // "ROAD_POINT__7" becomes "ROAD_POINT"; a name without "__" is kept whole.
    const std::string base = name.substr(0, name.find("__"));
    auto element = build(name, base);
    // The name is not recorded on failure, so the next updateVisibility() tries the part again.
    if (!element) {
        Log::add("NO MAP TILE GRAPHICS " + name);
        return;
    }
    auto wrapper = std::make_shared<vexel::DisplayGroup>();
    wrapper->setName(name);
    wrapper->addChild(element);
    wrapper->setPosition(numberAt(placement, "X", 0), numberAt(placement, "Y", 0));
    // The layout gives scale and alpha in percent, so 150 becomes 1.5; a missing scale counts as
    // 100.
    wrapper->setScaleX(numberAt(placement, "XS", 100) * 0.01);
    wrapper->setScaleY(numberAt(placement, "YS", 100) * 0.01);
    wrapper->setRotation(XPMath::toRad(numberAt(placement, "R", 0)));
    if (placement.contains("A")) wrapper->setAlpha(numberAt(placement, "A", 100) * 0.01);
    addedSprites_.insert(name);
    // Each part goes in at the bottom, so those met later in the layout lie beneath the earlier
    // ones.
    dialog_->addChildAt(wrapper, 0);
    if (auto layoutElement = std::dynamic_pointer_cast<BaseVexelDialog>(element)) {
        // Held weakly: the display tree owns the element, and the lists must not keep it alive
        // after clear().
        addedDialogs.push_back(layoutElement);
        if (name.find("ROAD_POINT") != std::string::npos) configureRoadPoint(*element, name);
    } else if (auto animal = std::dynamic_pointer_cast<AllBirds>(element)) {
        addedBird.push_back(animal);
    }
}

void MapTileGraphics::configureRoadPoint(vexel::DisplayNode& node, const std::string& wrapperName) {
    auto* point = dynamic_cast<RoadPoint*>(&node);
    if (!point) return;
    const auto* levels = Userlevels::getLevelsByLocation(location_);
    if (!levels) return;
    for (const auto& [level, definition] : *levels) {
        // The full name is compared, so level 1 does not match "ROAD_POINT__12". A point whose
        // level is not among the location's levels is left unconfigured.
        if (wrapperName != "ROAD_POINT__" + std::to_string(level)) continue;
        std::string type;
        if (definition && definition->is_object()) {
            auto it = definition->find("type");
            if (it != definition->end() && it->is_string()) type = it->get<std::string>();
        }
        // The type is passed in capitals, or as an empty string when the definition has none.
        point->setMapDot(location_, level, upper(type), true);
        return;
    }
}

void MapTileGraphics::stopReels() {
    for (auto& weak : addedBird)
        if (auto animal = weak.lock()) animal->stopAnimation();
    for (auto& weak : addedDialogs)
        if (auto element = weak.lock()) element->stopTicking();
}

void MapTileGraphics::startReels() {
    for (auto& weak : addedBird)
        if (auto animal = weak.lock()) animal->startAnimation();
    for (auto& weak : addedDialogs)
        if (auto element = weak.lock()) element->startTicking();
}

void MapTileGraphics::clear() {
    // Comes first, while the weak pointers can still reach the elements about to be removed.
    stopReels();
    while (dialog_->numChildren() > 0) {
        // The local pointer keeps the wrapper alive between its removal from the group and
        // dispose().
        auto wrapper = dialog_->getChildAt(dialog_->numChildren() - 1);
        dialog_->removeChild(wrapper.get());
        wrapper->dispose();
    }
    // Forgetting the names is what lets updateVisibility() place the parts anew; `data` and
    // graphicsInitiated_ are kept for that.
    addedSprites_.clear();
    addedDialogs.clear();
    addedBird.clear();
}

void MapTileGraphics::resizeElement() {
    for (auto& weak : addedDialogs)
        if (auto point = std::dynamic_pointer_cast<RoadPoint>(weak.lock())) point->resizeElement();
}

}  // namespace nestora
