/*
 * Runs one level point on the map: setMapDot() reads the level's record and the player's progress,
 * picks a state and starts the matching stretch of the timeline, whose end adds the photos and may
 * flatten the point. A point just opened waits until the map has finished moving, plays its
 * opening and then sends the event that makes the player's photo travel to it. State and colour
 * must be settled before show(), because the part filters and callbacks read them. Touches on an
 * unlocked point open the start menu of its level.
 */
#include "game/gui/map/elements/RoadPoint.h"

#include <algorithm>
#include <cmath>

#include "game/config/SoundNames.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/figures/Userlevels.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/fonts/FontManager.h"
#include "game/gui/dialogs/fonts/RasterText.h"
#include "game/gui/game/BaseVexelGameElement.h"
#include "game/gui/map/Map.h"
#include "game/gui/map/MapRoadPointsCoords.h"
#include "game/gui/map/elements/Flystars.h"
#include "game/gui/map/elements/MapAvatarContainer.h"
#include "game/gui/map/elements/MyProfile.h"
#include "game/gui/map/elements/StarlightAnimation.h"
#include "game/gui/map/elements/StarsAnimation.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

const std::string kLights[] = {"BLUELIGHT_ANIMATION", "GREENLIGHT_ANIMATION", "PINKLIGHT_ANIMATION",
                               "YELLOWLIGHT_ANIMATION", "GOLDENLIGHT_ANIMATION"};
const std::string kCandies[] = {"GREEN_CANDY", "PINK_CANDY", "BLUE_CANDY", "YELLOW_CANDY", "GOLDEN_CANDY"};

bool listed(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The light part of a colour key: its first word and "LIGHT_ANIMATION".
std::string lightOf(const std::string& colourKey) {
    // The cut is at the first underscore: "PINK_CANDY" gives "PINKLIGHT_ANIMATION". A key without
    // an underscore is taken whole.
    return colourKey.substr(0, colourKey.find('_')) + "LIGHT_ANIMATION";
}

}  // namespace

// Level numbers counted across all locations, 15 to a location: 16 is level 1 of location 2, and
// 181 is level 1 of location 13.
const std::vector<int32_t> RoadPoint::_EXCEPTIONS_OF_AVATAR_POSITION = {
    16, 18,  31,  32,  35,  46,  47,  49,  50,  61,  64,  65,  76,  77,  91,
    92, 106, 107, 108, 121, 122, 123, 136, 137, 151, 152, 153, 154, 166, 181};
const std::vector<int32_t> RoadPoint::EXPTION_FIREN_DEFAULT = {157};

// Gives the signs for the photo offsets. Level 3 of location 2 is g = 18, an exception, so {-1,
// -1}. Level 8 of location 1 lies in the middle range and gets {-1, 1}. Level 7 of location 11 is
// g = 157, which is kept out of that range and gets {1, 1}.
RoadPoint::PhotoSide RoadPoint::photoSide(int32_t location, int32_t level) {
    const int32_t g = (location - 1) * Config::LEVELS_IN_ONE_LOCATION + level;
    if (listed(_EXCEPTIONS_OF_AVATAR_POSITION, g)) return {-1, -1};
    if (level >= 7 && level <= 13 && !listed(EXPTION_FIREN_DEFAULT, g)) return {-1, 1};
    return {1, 1};
}

// Nothing is shown yet: the layout waits for setMapDot(), since choosing its parts needs the
// location, level and colour.
RoadPoint::RoadPoint()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {}

bool RoadPoint::isCurrentLevel() const {
    return Config::iam && Config::iam->loc() == _location && Config::iam->level() == _level;
}

void RoadPoint::setMapDot(int32_t location, int32_t level, const std::string& colour, bool) {
    _location = location;
    _level = level;
    _levelColor = colour;
    _type = LOCK;
    const auto* record = Userlevels::getLevelById(location, level);
    _won = record != nullptr;
    _levelStars = record ? JsonValue::intAt(*record, "star") : 0;
    activePosition = (location - 1) * Config::LEVELS_IN_ONE_LOCATION + level;
    // The number of the level before the player's own: at location 2, level 4 it is 15 + 4 - 1 =
    // 18. decideState() uses it to find the point the player has just come from.
    if (Config::iam)
        myPosition = (Config::iam->loc() - 1) * Config::LEVELS_IN_ONE_LOCATION + Config::iam->level() - 1;
    // shared_from_this() needs the point to be owned by a shared_ptr already, so setMapDot() can't
    // be called from a constructor.
    if (isCurrentLevel()) LAST_POINT_ON_MAP = std::static_pointer_cast<RoadPoint>(shared_from_this());
    _type = decideState();
    _configured = true;
    setUp();
}

// Without a user the win record alone decides. The player's own level is tested before the
// records, since it may be played without having been won; another level without a record stays
// locked. PASSED marks a won point where the player's photo stands, LONG a won point without it.
int RoadPoint::decideState() const {
    if (!Config::iam) return _won ? LONG : LOCK;
    const User& user = *Config::iam;
    if (isCurrentLevel()) {
        if (user.isLockedOnLocation && _won) return NEW_LOCATION;
        // After the last level there is no next point to travel to, so the photo stays here.
        if (activePosition == user.totalLevels() && _won) return PASSED;
        return CAN_PLAY;
    }
    if (!_won) return LOCK;
    if (activePosition == myPosition && !user.isAnotherLvl && user.lastLevelwasWon) {
        if (user.isLockedOnLocation) return LONG;
        // With 30 levels in all and the player on level 30, this is point 29. If 30 already has a
        // record it becomes PASSED itself and doesn't send the travel event, so 29 must not hold a
        // photo waiting for it.
        const bool nextIsLast = activePosition + 1 == user.totalLevels();
        if (nextIsLast && _level < Config::LEVELS_IN_ONE_LOCATION &&
            Userlevels::getLevelById(_location, _level + 1))
            return LONG;
        return PASSED;
    }
    return LONG;
}

void RoadPoint::setUp() {
    // Adds the suffix the part names carry, so "PINK" becomes "PINK_CANDY", and a locked point
    // becomes "GREY_CANDY" whatever its colour. It must run once per setMapDot(), which sets the
    // bare colour again; a second run would double the suffix.
    _levelColor = (_type == LOCK ? std::string("GREY") : _levelColor) + "_CANDY";
    const bool justOpened =
        _type == CAN_PLAY && Config::iam && Config::iam->lastLevelwasWon && !Config::iam->isAnotherLvl;
    switch (_type) {
        case PASSED:
            _isPassed = true;
            show(
                "stars_completed",
                [this] {
                    // The handler takes itself off first, so a later completion of the timeline
                    // doesn't repeat this work.
                    setOnComplete(nullptr);
                    // The photo is of the travelling kind: it stands on the passed level until the
                    // next point reports its opening.
                    addPhotos(true, true);
                    if (Config::iam && (Config::iam->isLockedOnLocation || Config::iam->buyOpenLocation)) {
                        // Cleared before the event goes out, so listeners already find the flag
                        // spent.
                        Config::iam->buyOpenLocation = false;
                        VexelGlobalEventDispatcher::instance().dispatchEventWith(
                            EngineEvents::ANIMAION_STARS_COMPLETE);
                    }
                },
                "new_level_stop");
            break;
        case NEW_LOCATION:
            show(
                "stars_completed",
                [this] {
                    setOnComplete(nullptr);
                    swapNumberAndLight();
                    // The player stays on this point, so the photo doesn't listen for a travel.
                    addPhotos(true, false);
                },
                "new_level_stop");
            break;
        case CAN_PLAY:
            // A level just opened gets no player photo here: the photo comes over from the
            // previous point once onNewLevelReached() has played the opening. A level that was
            // open before goes straight to its final frame with the photo in place.
            if (justOpened) {
                show("pause", [this] {
                    setOnComplete(nullptr);
                    addPhotos(false, false);
                    flattenIfAllowed();
                    newLevelOver_ = VexelGlobalEventDispatcher::instance().addEventListener(
                        EngineEvents::MAP_MOVEMENT_TO_NEW_LEVEL_OVER,
                        [this](const GameEvent&) { onNewLevelReached(); });
                });
            } else {
                // A label that yields no positive frame falls back to frame 1.
                const int frame = getFrameByLabel("new_level_stop");
                seekAndStop(frame > 0 ? frame : 1);
                addPhotos(true, false);
            }
            break;
        case LONG:
            show(
                "stars_completed",
                [this] {
                    setOnComplete(nullptr);
                    addPhotos(false, false);
                    flattenIfAllowed();
                },
                "new_level_stop");
            break;
        default:
            show("pause", [this] {
                setOnComplete(nullptr);
                addPhotos(false, false);
                flattenIfAllowed();
            });
            break;
    }
}

void RoadPoint::onNewLevelReached() {
    newLevelOver_.reset();
    // The "pause" handler may have flattened the point, which has to be undone before it animates
    // again.
    unflatten();
    // Once this is off, a point built again for the same level counts as open before, and the
    // opening isn't replayed.
    if (Config::iam) Config::iam->lastLevelwasWon = false;
    show(
        "new_level_stop",
        [this] {
            setOnComplete(nullptr);
            flattenIfAllowed();
            const auto* holder = parent();
            const vexel::Point offset = photoOffset();
            // MyProfile::travel() reads this payload: x and y place the point in its location,
            // offset is where the photo stands beside it, and the container is the point that
            // takes the arrival photo as a child. Without a parent the position is sent as 0, 0.
            vexel::Payload payload(nlohmann::json{{"x", holder ? holder->x() : 0},
                                                  {"y", holder ? holder->y() : 0},
                                                  {"offset", {{"x", offset.x}, {"y", offset.y}}}});
            payload.setRef("container", std::static_pointer_cast<RoadPoint>(shared_from_this()));
            VexelGlobalEventDispatcher::instance().dispatchEventWith(
                EngineEvents::ROAD_POINT_FINISH_ANIMATION, false, payload);
        },
        "new_level_animation");
}

void RoadPoint::swapNumberAndLight() {
    auto number = part("TEXT_CANDY_LEVEL");
    auto light = part(lightOf(_levelColor));
    if (!number || !light || !dialog()) return;
    // Both indexes are read before either child moves, because the first move already pushes the
    // light out of its place.
    const int a = dialog()->getChildIndex(number.get());
    const int b = dialog()->getChildIndex(light.get());
    dialog()->setChildIndex(number.get(), b);
    dialog()->setChildIndex(light.get(), a);
}

bool RoadPoint::photoCoversNeighbourStars(int32_t level, vexel::Point photo) {
    // A point's stars stand 52 above its centre, about 100 x 50; a photo is about 64 across.
    constexpr double STARS_Y = -52, REACH_X = 50 + 32, REACH_Y = 25 + 32;
    const vexel::Point at = MapRoadPointsCoords::getCoordsForLevel(level);
    // The first and last points of a location have one neighbour each; numbers outside 1 to 15 are
    // skipped.
    for (const int32_t neighbour : {level - 1, level + 1}) {
        if (neighbour < 1 || neighbour > Config::LEVELS_IN_ONE_LOCATION) continue;
        const vexel::Point other = MapRoadPointsCoords::getCoordsForLevel(neighbour);
        // Distances between the photo's centre and the centre of the neighbour's stars. For a
        // photo at (60, -70) and a neighbour 90 to the right and 40 higher, dx = 60 - 90 = -30 and
        // dy = -70 + 40 + 52 = 22; both are below 82 and 57, so the photo covers the stars.
        const double dx = at.x + photo.x - other.x, dy = at.y + photo.y - (other.y + STARS_Y);
        if (std::fabs(dx) < REACH_X && std::fabs(dy) < REACH_Y) return true;
    }
    return false;
}

bool RoadPoint::photoStandsWell(int32_t level, vexel::Point photo) {
    if (photoCoversNeighbourStars(level, photo)) return false;
    const auto road = MapRoadPointsCoords::spanX();
    const double x = MapRoadPointsCoords::getCoordsForLevel(level).x + photo.x;
    // When the extent of the road isn't known, the test against the neighbours' stars decides
    // alone.
    return !road || (x >= road->left && x <= road->right);
}

vexel::Point RoadPoint::photoOffset() const {
    const PhotoSide side = photoSide(_location, _level);
    double x = side.side * OFFSET_AVTAR_X;
    const double y = side.direction * OFFSET_AVTAR_Y;
    // The friends' stack already takes the usual side, so the player's photo goes opposite,
    // without the checks below.
    if (getChildByName("friends")) return {-x, y};
    // The road's shape may bring a neighbour's stars beside the point, or the point may end the
    // road, with the screen's edge and the menu's buttons beyond: the photo takes the other side.
    const bool known = Config::iam && Config::iam->loc() == _location;
    // The photo changes sides only when that helps: if both sides are bad it keeps the usual one.
    // The check is limited to the player's own location.
    if (known && !photoStandsWell(_level, {x, y}) && photoStandsWell(_level, {-x, y})) x = -x;
    return {x, y};
}

void RoadPoint::addPhotos(bool withMyPhoto, bool travelling) {
    const PhotoSide side = photoSide(_location, _level);
    vectorOffsetMove = side.direction;
    if (!_hasAvatar) {
        // The friends go in before the player's photo, because photoOffset() looks for the child
        // named "friends" to choose the side. When nobody stands on the level, the container is
        // disposed of and _hasAvatar stays false, so a later call asks again.
        auto friends = std::make_shared<MapAvatarContainer>(_location, _level);
        if (friends->validShow()) {
            friends->setName("friends");
            friends->setX(side.side * OFFSET_AVTAR_X);
            friends->setY(OFFSET_AVTAR_Y * side.direction);
            if (side.side < 0) friends->setLeftAnimamiton();
            // The stack disposes of itself on leaving the stage when its flag is set, so it takes
            // over the point's own setting.
            friends->isMustRemove = isMustRemove;
            addChildAt(friends, 0);
            _hasAvatar = true;
        } else {
            friends->dispose();
        }
    }
    if (!withMyPhoto) return;
    if (_type != CAN_PLAY && _type != NEW_LOCATION && _type != PASSED) return;
    const auto* holder = parent();
    std::shared_ptr<MyProfile> photo;
    try {
        photo = std::make_shared<MyProfile>(holder ? holder->x() : 0, holder ? holder->y() : 0, travelling);
    } catch (const LayoutError& error) {
        Log::add(std::string("[RoadPoint] no player photo: ") + error.what());
        return;
    }
    const vexel::Point offset = photoOffset();
    photo->setPosition(offset.x, offset.y);
    addChild(photo);
}

void RoadPoint::flattenIfAllowed() {
    // Set even when the point stays live, as it records that the timeline has reached its resting
    // frame; touch() flattens again only after that. Flying stars, a friends' stack or the passed
    // state keep the point unflattened.
    _flattenable = true;
    if (_flystars || _hasAvatar || _isPassed) return;
    flatten();
}

bool RoadPoint::elementIsEnabledToAdd(const std::string& name) {
    // With "PINK_CANDY" as the colour, that candy is built and "BLUE_CANDY" is left out. The
    // "GREY_CANDY" of a locked point equals no name in the list. A golden point keeps the yellow
    // candy as well.
    if (std::find(std::begin(kCandies), std::end(kCandies), name) != std::end(kCandies))
        return name == _levelColor || (isGolden() && name == "YELLOW_CANDY");
    // The same choice for the bases: "BASE_PINK_CANDY" stays for a pink point and the other
    // coloured bases go. "BASE_CANDY_GREY" isn't filtered and is built for every colour.
    if (name.rfind("BASE_", 0) == 0 && name != "BASE_CANDY_GREY" &&
        std::any_of(std::begin(kCandies), std::end(kCandies),
                    [&](const std::string& c) { return name == "BASE_" + c; }))
        return name.find(_levelColor) != std::string::npos || (isGolden() && name == "BASE_YELLOW_CANDY");
    if (std::find(std::begin(kLights), std::end(kLights), name) != std::end(kLights))
        return isCurrentLevel() && name == lightOf(_levelColor);
    if (name == "FLYSTARS") return isCurrentLevel();
    return true;
}

void RoadPoint::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    auto object = holder ? holder->object() : nullptr;
    if (name == "TEXT_CANDY_LEVEL") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", std::to_string(activePosition),
                                   TextDialogCreater::SET_THIS);
        if (auto raster = std::dynamic_pointer_cast<RasterText>(object)) raster->isMustRemove = false;
    } else if (name == "STARS_ANIMATION") {
        _stars = std::dynamic_pointer_cast<StarsAnimation>(object);
        if (!_stars || !_won || !Config::iam) return;
        const User& user = *Config::iam;
        if (user.buyOpenLocation) _stars->activeNotAnimationStars(_levelStars);
        // This relies on _type, which setMapDot() decides before setUp() shows the layout. A level
        // just won gets the animated call, and other won levels get the still one.
        if ((_type == PASSED && !user.isLockedOnLocation) || _type == NEW_LOCATION)
            _stars->activeAnimationStars(_levelStars);
        else
            _stars->activeNotAnimationStars(_levelStars);
    } else if (name == "FLYSTARS") {
        _flystars = std::dynamic_pointer_cast<BaseVexelDialog>(object);
    } else if (name.find("LIGHT_ANIMATION") != std::string::npos) {
        _starlight = std::dynamic_pointer_cast<BaseVexelDialog>(object);
    }
}

// Only the flying stars and the light are resumed; the point's own timeline is left alone.
void RoadPoint::start() {
    if (_flystars) _flystars->startTicking();
    if (_starlight) _starlight->startTicking();
}

void RoadPoint::stop() {
    if (_flystars) _flystars->stopTicking();
    if (_starlight) _starlight->stopTicking();
}

void RoadPoint::resizeElement() {
    if (!dialog()) return;
    for (const auto& child : dialog()->children()) {
        auto holder = std::dynamic_pointer_cast<PartContainer>(child);
        if (!holder) continue;
        if (auto element = std::dynamic_pointer_cast<ElementIngame>(holder->object())) element->resize();
    }
}

// A press enlarges the point to 1.2 and a release opens the start menu. Moving further than
// MINJ_MOVE on either axis turns the touch into a drag, and the release that ends it only clears
// the mark.
void RoadPoint::touch(const vexel::TouchEvent& event) {
    if (_type == LOCK || Map::IS_BLOCKED || !dialog()) return;
    const vexel::Touch* first = event.getTouch(this);
    if (!first) return;
    if (first->phase == vexel::TouchPhase::Moved) {
        const vexel::Point moved = first->getMovement(this);
        if (std::fabs(moved.x) > MINJ_MOVE || std::fabs(moved.y) > MINJ_MOVE) {
            moveHend = true;
            dialog()->setScale(1);
            // Returning before stopPropagation() lets the map follow a real drag.
            return;
        }
    }
    // The friends' stack handles the touches on its photos.
    if (auto friends = getChildByName("friends"); friends && event.getTouch(friends.get())) return;
    // The members are still used after the menu opens, so the point must outlive that call.
    auto pin = shared_from_this();
    // The scale changes on a live point; both ways out below flatten it again if it had come to
    // rest.
    unflatten();
    if (first->phase == vexel::TouchPhase::Began) {
        dialog()->setScale(1.2);
    } else if (first->phase == vexel::TouchPhase::Ended) {
        if (moveHend) {
            moveHend = false;
            dialog()->setScale(1);
            if (_flattenable) flattenIfAllowed();
            return;
        }
        dialog()->setScale(1);
        ScreenSources::sound(SoundNames::BUTTON1);
        auto record = std::make_shared<DialogData>();
        record->location = _location;
        record->level = _level;
        DisplayManager::getInstance().showMenuStart(record);
    }
    if (_flattenable) flattenIfAllowed();
    // Small moves over a point never drag the map (the dispatcher hands listeners a const view).
    const_cast<vexel::TouchEvent&>(event).stopPropagation();
}

void RoadPoint::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    auto pin = shared_from_this();
    newLevelOver_.reset();
    // The cast gives the list a single pointer type, and parts that were not built stay null and
    // are skipped.
    for (auto* element : {static_cast<BaseVexelDialog*>(_stars.get()), _flystars.get(), _starlight.get()}) {
        if (!element) continue;
        // Flystars switches this flag off in its constructor, so the owner has to set it before
        // asking for destruction.
        element->isMustRemove = true;
        element->destructor();
    }
    _stars.reset();
    _flystars.reset();
    _starlight.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
