/*
 * Builds a row of icons from the results for the user's last location and level, and scrolls it by
 * finger or arrows. Touches and arrow presses only change `speed`; motionStep() turns it into
 * movement on each frame, and moveBy() keeps the row within its ends and updates arrows and
 * fading. When the row comes to rest with an icon half faded at an edge, a slow snap moves it on
 * until none is. The frame listener exists only when scrolls() is true, so otherwise `speed` has
 * no effect.
 */
#include "game/friends/ribbon/PanelTopSn.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/friends/ribbon/FriendsIcon.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/Log.h"
#include "vexel/events/EnterFrameEvent.h"

namespace nestora {

namespace {
const std::string LEFT = "BTN_ARROW_BLUE_LEFT";
const std::string RIGHT = "BTN_ARROW_BLUE_RIGHT";
}  // namespace

PanelTopSn::PanelTopSn()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    build();
}

size_t PanelTopSn::MAX_SHOW() {
    return Config::isSocialGUI ? 7 : 4;
}

void PanelTopSn::validShow() {
    if (!isInit) build();
}

// Offline it returns before isInit is set, so validShow() can try again later. Once online it
// counts as built even if there are no results, and then nothing is shown and no retry follows.
void PanelTopSn::build() {
    if (!Config::isOnline()) return;
    isInit = true;
    if (Config::iam)
        results_ = Config::iam->getFriendsByLevel(Config::iam->lastLocaton(), Config::iam->lastLevl(), true);
    if (!results_.is_array() || results_.empty()) return;
    sendLives_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SEND_USER_LIVES, [this](const GameEvent&) { deleteChild("BTN_SEND_TO_ALL"); });
    show(KEY_PAUSE, [this] { showed(); });
}

bool PanelTopSn::elementIsEnabledToAdd(const std::string& name) {
    // The layout's own icon slots are refused because makeIcons() creates the icons from the
    // results.
    if (name.rfind("FRIENDS_ICON__", 0) == 0 || name == "BTN_SEND_TO_ALL") return false;
    if (name == LEFT || name == RIGHT) return scrolls();
    if (name == "FRIEND_ICON_GOLD2__6") return KroSocApi::getValidRuSoc();
    return true;
}

void PanelTopSn::onNewElementAdded(const std::string& name) {
    if (name == LEFT) {
        setArrowVisible(LEFT, false);
    } else if (name == "TEXT_TOP") {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", ScreenSources::text("TEXT_TOP"),
                                   TextDialogCreater::SET_THIS);
    }
}

void PanelTopSn::showed() {
    setTouchElement("FRIEND_LENTA", true);
    makeIcons();
    if (!scrolls()) return;
    motion_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { motionStep(); });
    setMaxIndex(RIGHT);
    setMaxIndex(LEFT);
}

void PanelTopSn::makeIcons() {
    if (!dialog()) return;
    int32_t place = 0;
    for (const auto& result : results_) {
        TopUserInfo entry;
        const std::string id = JsonValue::textAt(result, "user_id");
        std::optional<SocApiUser> who;
        // A result without a user id stands for the player.
        if (id.empty())
            who = KroSocApi::iam;
        else
            who = FriendsAllList::getFriendById(id);
        if (!who) {
            // Only this result goes without an icon; the others still get theirs.
            Log::add("[ERROR] PanelTopSn. {initTopFriends}");
            continue;
        }
        try {
            // The place goes up only for results that get this far: with three results and the
            // second sender unknown, the icons are numbered 1 and 2.
            entry.setData(JsonValue::toInt(result.value("score", nlohmann::json(0))), who->first_name,
                          who->network_id, who->photo, ++place);
            auto icon = std::make_shared<FriendsIcon>(entry.id == KroSocApi::network_user_id ? 1 : 2);
            std::weak_ptr<FriendsIcon> weak = icon;
            iconTouches_.push_back(
                icon->addEventListener(vexel::EventType::Touch, [this, weak](vexel::Event& e) {
                    auto* touch = dynamic_cast<vexel::TouchEvent*>(&e);
                    if (auto shown = weak.lock(); shown && touch) onIconTouch(shown, *touch);
                }));
            icon->setData(entry, true);
            if (entry.type == TopUserInfo::TYPE_EMPTY) continue;
            icon->setY(ICON_Y);
            dialog()->addChild(icon);
            icons_.push_back(icon);
        } catch (const std::exception&) {
            Log::add("[ERROR] PanelTopSn. {setUser}");
        }
    }
    placeIcons();
}

// Up to three icons get fixed offsets that spread them out: two stand at +100 and +346 from
// FIRST_X, three at 0, +209 and +418. Longer rows use SPACING, and icons past MAX_SHOW() start
// invisible; with a limit of 4 and six icons, those are the last two.
void PanelTopSn::placeIcons() {
    const size_t count = icons_.size();
    for (size_t p = 0; p < count; ++p) {
        double x = FIRST_X + SPACING * static_cast<double>(p);
        if (count == 1) x = FIRST_X + 225;
        if (count == 2) x = FIRST_X + (p == 0 ? 100 : 346);
        if (count == 3) x = FIRST_X + 209 * static_cast<double>(p);
        icons_[p]->setX(x);
        if (p >= MAX_SHOW()) icons_[p]->setAlpha(0);
    }
}

void PanelTopSn::setArrowVisible(const std::string& name, bool on) {
    if (auto arrow = part(name)) arrow->setVisible(on);
}

// Past an edge the alpha falls evenly to 0 over FADE_WIDTH: a quarter of that width beyond LAST_X
// gives 0.75. The left side is also measured against LAST_X, through the absolute value, so both
// edges fade alike only if FIRST_X mirrors LAST_X.
void PanelTopSn::setOpacities() {
    for (const auto& icon : icons_) {
        const double x = icon->x();
        const double alpha =
            x >= FIRST_X && x <= LAST_X ? 1 : std::clamp(1 - (std::abs(x) - LAST_X) / FADE_WIDTH, 0.0, 1.0);
        icon->setAlpha(alpha);
    }
}

// A step that would pull the first icon right of FIRST_X, or the last one left of LAST_X, hides
// that side's arrow and is tried again after scaling by DECAY. The icons move only once a step
// fits; after MAX_SHRINKS failed tries they stay where they are.
void PanelTopSn::moveBy(double d) {
    if (icons_.empty()) return;
    for (int tries = 0; tries < MAX_SHRINKS; ++tries) {
        const double first = icons_.front()->x() + d, last = icons_.back()->x() + d;
        if (first > FIRST_X) {
            setArrowVisible(LEFT, false);
            setArrowVisible(RIGHT, true);
        } else if (last < LAST_X) {
            setArrowVisible(RIGHT, false);
            setArrowVisible(LEFT, true);
        } else {
            if (first < FIRST_X) setArrowVisible(LEFT, true);
            if (last > LAST_X) setArrowVisible(RIGHT, true);
            for (const auto& icon : icons_) icon->setX(icon->x() + d);
            setOpacities();
            return;
        }
        setOpacities();
        d *= DECAY;
    }
}

bool PanelTopSn::partlyFaded(const FriendsIcon& icon) {
    return icon.alpha() > 0 && icon.alpha() < FULLY_SHOWN;
}

void PanelTopSn::motionStep() {
    if (std::abs(speed) > STOP_SPEED) {
        moveBy(speed);
        speed *= DECAY;
        // While snapping, the decay just applied is undone, so the row keeps its pace until no
        // icon is partly faded, and then stops.
        if (fIs) {
            const bool cut =
                std::any_of(icons_.begin(), icons_.end(), [](const auto& i) { return partlyFaded(*i); });
            if (cut) {
                speed /= DECAY;
            } else {
                speed = 0;
                fIs = false;
            }
        }
        return;
    }
    // At rest, the most visible of the partly faded icons is brought in: one on the right gets a
    // negative speed, one on the left a positive one. SNAP_SPEED has to exceed STOP_SPEED, or the
    // branch above would not run and the snap would not move.
    const FriendsIcon* best = nullptr;
    for (const auto& icon : icons_)
        if (partlyFaded(*icon) && (!best || icon->alpha() > best->alpha())) best = icon.get();
    if (!best) return;
    speed = best->x() > 0 ? -SNAP_SPEED : SNAP_SPEED;
    fIs = true;
}

// Dragging sets the speed to the finger's last movement, so the row glides on after release. A
// life is sent only if the finger ends at the x where it began, which keeps a scroll from counting
// as a tap.
void PanelTopSn::onIconTouch(const std::shared_ptr<FriendsIcon>& icon, const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    if (touches.empty()) return;
    const vexel::Touch& touch = touches.front();
    const double x = touch.getLocation(this).x;
    if (touch.phase == vexel::TouchPhase::Began) {
        def = x;
    } else if (touch.phase == vexel::TouchPhase::Moved && touches.size() == 1) {
        speed = touch.getMovement(this).x;
    } else if (touch.phase == vexel::TouchPhase::Ended) {
        const double travel = x - def;
        def = 0;
        if (travel == 0 && touch.target && touch.target->name() == "mask") icon->redrawHeard();
    }
}

// Steps add to the current speed, so quick presses build up. The right arrow subtracts, because
// the icons must move left to reveal later ones.
void PanelTopSn::onTouchHeader(const std::string& name) {
    if (name == RIGHT)
        speed -= ARROW_STEP;
    else if (name == LEFT)
        speed += ARROW_STEP;
}

// The hide-button, frame and touch handlers hold a raw `this`, so they are dropped before the
// icons and the base class.
void PanelTopSn::destructor() {
    if (isDestroyed()) return;
    sendLives_.reset();
    motion_.reset();
    iconTouches_.clear();
    results_ = nlohmann::json::array();
    icons_.clear();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
