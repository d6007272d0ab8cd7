/*
 * Builds the score panel part by part and then keeps it in step with the score bar through global
 * events. While the show runs, each added part is filled, removed or noted. When the show ends,
 * the noted decorations move to a cached layer and the score listeners start. From then on the
 * bar's width moves the player's photo and its target events set the ticks. Names in `gone_` are
 * refused whenever a frame asks for them again.
 */
#include "game/gui/dialogs/elements/ScoreBarPanel.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/ScoreBar.h"
#include "game/gui/dialogs/elements/TargetComplite.h"
#include "game/gui/dialogs/elements/UserPhoto2.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {
// Only the first and third photo slots are used; the second is removed as soon as it appears.
const std::string FRIEND_PHOTO = "USER_PHOTO2__1";
const std::string SPARE_PHOTO = "USER_PHOTO2__2";
const std::string PLAYER_PHOTO = "USER_PHOTO2__3";
const std::string SCORE_TEXT = "TEXT_SCORE_NUM_INGAME";

bool isDecoration(const std::string& partName) {
    // Compares the name up to "__", so "A1__2" counts as "A1". A name without the separator is
    // compared whole.
    const std::string head = partName.substr(0, partName.find("__"));
    return head == "A1" || head == "A2" || head == "A3" || head == "SCORENUM_INGAME_SHADOW";
}

std::shared_ptr<UserPhoto2> photoIn(const std::shared_ptr<vexel::DisplayNode>& holder) {
    // A null holder, or one that is not a part container, gives null, so callers need only one
    // check.
    auto group = std::dynamic_pointer_cast<PartContainer>(holder);
    return group ? std::dynamic_pointer_cast<UserPhoto2>(group->object()) : nullptr;
}

std::string replaceZero(std::string text, const std::string& value) {
    const std::string marker = "{0}";
    // The search resumes behind the inserted value, so a value that itself holds the marker cannot
    // loop. "{0} of {0}" with "5" becomes "5 of 5".
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
        text.replace(at, marker.size(), value);
    return text;
}
}  // namespace

ScoreBarPanel::ScoreBarPanel()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    staticLayer_ = std::make_shared<vexel::DisplayGroup>();
    staticLayer_->setName("staticLayer");
    staticLayer_->setTouchable(false);
    // Only this caption is set again on a language change. The listener starts before the show, so
    // it also covers a change made while the panel is still being built.
    language_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_LANGUAGE, [this](const GameEvent&) {
            TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_SCORE_INGAME", "",
                                       ScreenSources::text("TEXT_SCORE_INGAME"), TextDialogCreater::SET_THIS);
        });
    show(KEY_FINISH, [this] { onShown(); });
}

bool ScoreBarPanel::elementIsEnabledToAdd(const std::string& partName) {
    // Checked first, so a removed part stays away whatever the later rules would allow.
    if (gone_.count(partName)) return false;
    if (partName == "BIRDS_PANEL" || partName == "BIRDS_PANEL_V") return GameUtils::getValidShowBarPets();
    if (partName == "TARGET_PANEL" || partName == "TARGET_PANEL_V")
        return GameUtils::getValidShowBarProcent();
    return true;
}

void ScoreBarPanel::onNewElementAdded(const std::string& partName) {
    if (partName == FRIEND_PHOTO) {
        setUpFriendPhoto();
    } else if (partName == SPARE_PHOTO) {
        // Recorded before the deletion, so a later frame that asks for the part is refused.
        gone_.insert(partName);
        deleteChild(partName);
    } else if (partName == PLAYER_PHOTO) {
        setUpPlayerPhoto();
    } else if (partName == "TEXT_LEVEL") {
        showLevelNumber();
    } else if (partName == "SUBSTRATE_SCORE" || partName == "SUBSTRATE_SCORE_BAR") {
        addBestResultTooltip(partName);
    } else if (isDecoration(partName)) {
        // Only noted here; `onShown` moves these parts later.
        decorations_.push_back(partName);
    }
}

const nlohmann::json& ScoreBarPanel::friendsOnLevel() {
    // The list is asked for once and kept until the panel is destroyed. Without a player it is an
    // empty array, which removes the friend's photo.
    if (!friends_) {
        auto& player = Config::iam;
        friends_ = player ? player->getFriendsByLevel(player->lastLocaton(), player->lastLevl())
                          : nlohmann::json::array();
    }
    return *friends_;
}

void ScoreBarPanel::setUpFriendPhoto() {
    const auto& friends = friendsOnLevel();
    // An empty or malformed list removes the photo slot for good. Otherwise the first entry is
    // taken as the friend to beat.
    if (!friends.is_array() || friends.empty() || !friends[0].is_object()) {
        gone_.insert(FRIEND_PHOTO);
        deleteChild(FRIEND_PHOTO);
        return;
    }
    // Kept even if the friend's record is not found below, so the slot can still be overtaken and
    // removed by `onFill`.
    friendPhoto_ = part(FRIEND_PHOTO);
    const auto& best = friends[0];
    const std::string id = JsonValue::toText(best.value("user_id", nlohmann::json("")));
    auto photo = photoIn(friendPhoto_);
    const auto found = FriendsAllList::getFriendById(id);
    if (!found) {
        Log::add("error setPhoto (calss = ScoreBarPanel)");
        return;
    }
    if (!photo) return;
    photo->setNameUser(found->first_name);
    photo->initUserPhoto(&*found, true, JsonValue::toNumber(best.value("score", nlohmann::json(0))));
}

void ScoreBarPanel::setUpPlayerPhoto() {
    playerPhoto_ = part(PLAYER_PHOTO);
    if (auto photo = photoIn(playerPhoto_)) photo->initUserPhoto(nullptr, false, 0);
}

// The number on the map: fifteen levels a location.
void ScoreBarPanel::showLevelNumber() {
    auto& player = Config::iam;
    if (!player) return;
    // Locations count from 1: location 3, level 7 gives 2 * 15 + 7 = 37.
    const int32_t number = (player->lastLocaton() - 1) * 15 + player->lastLevl();
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_LEVEL", "TEXT_LEVEL", std::to_string(number),
                               TextDialogCreater::SET_ZERO);
}

void ScoreBarPanel::addBestResultTooltip(const std::string& partName) {
    const std::string best = Config::iam ? Config::iam->getBestResultForLevel() : std::string("0");
    // "0" stands for no result yet, and then the part gets no tooltip and its touch setting is
    // left alone.
    if (best == "0") return;
    auto holder = part(partName);
    if (!holder) return;
    holder->setTouchable(true);
    Tooltip::addToolTipOnDisplayObject(holder, ScreenSources::text("TOOLTIP_BONUS_TARGET_TITLE"),
                                       replaceZero(ScreenSources::text("TOOLTIP_BONUS_TARGET_TEXT"), best));
    // Remembered so that `destructor` can take the tooltip off this same part.
    tipped_.push_back(holder);
}

// The decorations move into the static layer once the show is over: a part taken out of the
// content earlier would be built again by the next frame of the show.
void ScoreBarPanel::onShown() {
    // A second call would move the decorations and subscribe again, so only the first one counts.
    if (shown_ || isDestroyed()) return;
    shown_ = true;
    for (const auto& name : decorations_) {
        auto p = part(name);
        if (!p) continue;
        dialog()->removeChild(p.get());
        // Each part goes in at index 0, beneath those moved before it, so the first noted
        // decoration ends up on top within the layer.
        staticLayer_->addChildAt(p, 0);
    }
    dialog()->addChildAt(staticLayer_, 0);
    // Flattened only after all decorations are inside, since the cached drawing would not show
    // later changes.
    staticLayer_->flatten();
    // Prints the current score at once, because the listeners below only react to later changes.
    setScoreEvent();
    auto& bus = VexelGlobalEventDispatcher::instance();
    fill_ = bus.addEventListener(EngineEvents::ADD_IN_BAR, [this](const GameEvent& e) { onFill(e); });
    target_ =
        bus.addEventListener(EngineEvents::COMPLITE_TARGET, [this](const GameEvent& e) { onTarget(e); });
    // The browser form prints the score when its bar updates; the phone form follows the score itself.
    if (!Config::isSocialGUI)
        points_ = bus.addEventListener(EngineEvents::ADD_POINTS_TO_USER_SHARE,
                                       [this](const GameEvent&) { setScoreEvent(); });
}

void ScoreBarPanel::setScoreEvent() {
    // The bar is looked up on each call rather than stored. While it is absent, the text is
    // "000000".
    auto barPart = part(GameUtils::getNameState(ScoreBar::KEY));
    auto bar = barPart ? std::dynamic_pointer_cast<ScoreBar>(barPart->object()) : nullptr;
    setScoreText(bar ? bar->getScore() : ScoreBar::scoreText(0));
}

void ScoreBarPanel::setScoreText(const std::string& text) {
    TextDialogCreater::setText(dialog().get(), dialogKey, SCORE_TEXT, "", text, TextDialogCreater::SET_THIS);
}

// The player's photo climbs with the fill and comes down with an undo.
void ScoreBarPanel::onFill(const GameEvent& event) {
    if (!playerPhoto_) return;
    const nlohmann::json& data = *event.data.data;
    const double width =
        data.is_object() ? JsonValue::toNumber(data.value("width", nlohmann::json(0)), 0) : 0;
    // Moves by the change in width, not to an absolute place, so the layout's own position stays
    // the base. With y at 200, widths 30 and then 20 give 170 and then 180.
    playerPhoto_->setY(playerPhoto_->y() - (width - lastWidth_));
    lastWidth_ = width;
    // A smaller y is higher on the screen. With the friend at 100, the friend's photo goes once
    // the player's reaches 105, and an undo does not bring it back.
    if (friendPhoto_ && playerPhoto_->y() <= friendPhoto_->y() + OVERTAKE_MARGIN) {
        gone_.insert(FRIEND_PHOTO);
        deleteChild(FRIEND_PHOTO);
        friendPhoto_.reset();
    }
}

// Tick 1 is the win itself, tick 2 beating the player's best by one star, tick 3 the level's goal.
void ScoreBarPanel::onTarget(const GameEvent& event) {
    const nlohmann::json& data = *event.data.data;
    if (!data.is_object()) return;
    const std::string type = JsonValue::toText(data.value("type", nlohmann::json("")));
    const int32_t count = JsonValue::toInt(data.value("count", nlohmann::json(0)), 0);
    const bool value = data.value("value", nlohmann::json(false)).is_boolean() && data["value"].get<bool>();
    if (type == "stars") {
        auto& player = Config::iam;
        // The tick needs star 3 minus the level's target value: a target of 0 waits for the third
        // star. Without a player the value 2 is used, so the first star sets both tick 1 and tick
        // 2.
        const int32_t next =
            3 - (player ? GameUtils::getTargetForLevel(player->lastLocaton(), player->lastLevl()) : 2);
        if (count == next) setTick(2, value);
        if (count == 1) setTick(1, value);
    } else if (type == "pracent" || type == "pets") {
        // Both kinds of level goal share the third tick.
        setTick(3, value);
    }
}

void ScoreBarPanel::setTick(int number, bool on) {
    // A layout without this tick, or with another object in its place, is passed over silently.
    auto holder = part("TARGET_COMPLETED__" + std::to_string(number));
    auto tick = holder ? std::dynamic_pointer_cast<TargetComplite>(holder->object()) : nullptr;
    if (tick) tick->setActive(on);
}

void ScoreBarPanel::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // The listeners capture `this`, so they are dropped before any state they use is torn down.
    language_.reset();
    fill_.reset();
    target_.reset();
    points_.reset();
    // Tooltips are found by the part's pointer, so they are removed while `tipped_` still holds
    // the parts.
    for (const auto& holder : tipped_) Tooltip::deleteToolTipByDisplayObject(holder.get());
    tipped_.clear();
    if (staticLayer_) {
        // Taken out of the dialog before disposal, so the dialog no longer lists a disposed child
        // when the base class tears it down.
        staticLayer_->removeFromParent();
        staticLayer_->dispose();
        staticLayer_.reset();
    }
    friends_.reset();
    friendPhoto_.reset();
    playerPhoto_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
