/*
 * Lets the player choose friends to ask or invite, from a scrolling grid with two tabs.
 * setTypeShowFriends() builds the id lists for a tab, showList() puts the matching kind of icon in
 * the slots, and updateCurrentAvatar() fills each slot from the scroll position. Arrows, wheel and
 * knob all go through setScrollPosition(), which refills the slots. Check boxes and the select-all
 * mark edit _arrSelectedIds, while a single ask calls the callback directly. closeDialog() gathers
 * the choice, passes it on for a location request and steps the dialog queue.
 */
#include "game/gui/dialogs/MenuAskFriends.h"

#include <algorithm>
#include <cmath>

#include "game/figures/FriendsLock.h"
#include "game/figures/JsonValue.h"
#include "game/figures/UserMail.h"
#include "game/gui/dialogInterface/AskFriendsLinks.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/NestoraFriendIconForAsk.h"
#include "game/gui/dialogs/elements/SocialFriendIconForAsk.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/KroSocApi.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/Stage.h"

namespace nestora {

namespace {

constexpr double kKnobTravel = MenuAskFriends::sliderYMax - MenuAskFriends::sliderYMin;
const std::vector<std::string> kCheckboxControls = {"TEXT_ASK_FRIENDS_2", "BTN_PINK", "BTN_SELECT",
                                                    "TEXT_SELECT_ALL"};
const std::vector<std::string> kScrollWidgets = {"BTN_ARROW_BLUE_LEFT", MenuAskFriends::KNOB,
                                                 "BTN_ARROW_BLUE", "SLIDER1"};

bool holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void setFrame(const std::shared_ptr<PartContainer>& holder, int frame) {
    auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
    if (!clip) return;
    // A clip with one frame stays on frame 0 whatever is asked; with more, any positive number
    // means frame 1.
    clip->setCurrentFrame(frame > 0 && clip->numFrames() > 1 ? 1 : 0);
    clip->pause();
}

}  // namespace

MenuAskFriends::MenuAskFriends(int typeHelp, AskCallback callback)
    : BaseVexelDialog(KEY, nullptr, true, true), _callback(std::move(callback)) {
    _typeHelp = typeHelp;
    if (Config::vexelStage)
        wheel_ = Config::vexelStage->addEventListener(vexel::EventType::MouseWheel, [this](vexel::Event& e) {
            // The handler captures the bare this pointer, so wheel_ has to be released in
            // destructor().
            const auto& data = e.data.data;
            onWheel(data->is_object() ? JsonValue::toNumber(data->value("delta", nlohmann::json(0)), 0) : 0);
        });
    // Invitations start on the social list, every other request on the game's own friends.
    setTypeShowFriends(typeHelp == RequestType::INVITE_FRIENDS ? SOCIAL_FRIENDS : NESTORA_FRIENDS);
}

MenuAskFriends::~MenuAskFriends() = default;

void MenuAskFriends::start() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    show(KEY_PAUSE, [weak] {
        // The slots are filled only when the show has completed, and not if the dialog began
        // closing meanwhile.
        if (auto self = std::dynamic_pointer_cast<MenuAskFriends>(weak.lock()); self && !self->hiding_)
            self->showList(true);
    });
}

// ----- the lists

void MenuAskFriends::setTypeShowFriends(int list) {
    _typeShowFriends = list;
    // All three id lists start afresh, so a choice made on one tab does not carry over to the
    // other.
    _arrAllIds.clear();
    _arrLockedIds.clear();
    _arrSelectedIds.clear();
    if (list == SOCIAL_FRIENDS) {
        // On the social tab locked friends are left out altogether; on the other tab they stay
        // listed and are marked as locked.
        for (const auto& user : FriendsAllList::allFriendsNoSetup())
            if (!FriendsLock::isLock(user.network_id, _typeHelp)) _arrAllIds.push_back(user.network_id);
    } else {
        for (const auto& id : FriendsAppList::appFriends) {
            // Ids without user data are skipped, as a slot would have no friend to show for them.
            if (!FriendsAllList::getFriendById(id)) continue;
            if (FriendsLock::isLock(id, _typeHelp)) _arrLockedIds.push_back(id);
            // A friend already helping with this location is neither listed nor chosen.
            if (_typeHelp == RequestType::ASK_OPEN_LOCATION && UserMail::checkSendMessageOpenLoc(id)) {
                // The id can stand in the locked list twice when the friend is also locked; that
                // is harmless, as the list is only searched.
                _arrLockedIds.push_back(id);
                continue;
            }
            _arrAllIds.push_back(id);
        }
    }
    // For invitations a tap on an ask button leaves the dialog open, so several friends can be
    // invited in a row.
    validCloseClickOneFriend_ = _typeHelp != RequestType::INVITE_FRIENDS;
    // The flag is kept because the scroll parts may not exist yet; onNewElementAdded() applies it
    // to those added later.
    showGUIScroll_ = static_cast<int>(_arrAllIds.size()) > ITEMS_ON_SCREEN;
    showScrollWidgets();
}

bool MenuAskFriends::checkboxMode() const {
    // Check boxes belong to the game-friends tab outside the networks getValidRuSoc() accepts;
    // elsewhere each icon asks its friend by itself.
    return _typeShowFriends == NESTORA_FRIENDS && !KroSocApi::getValidRuSoc();
}

void MenuAskFriends::showScrollWidgets() {
    for (const auto& name : kScrollWidgets)
        if (auto p = part(name)) p->setVisible(showGUIScroll_);
}

void MenuAskFriends::showModeControls() {
    for (const auto& name : kCheckboxControls)
        if (auto p = part(name)) p->setVisible(checkboxMode());
    setFrame(part("BTN_SELECT2__1"), _typeShowFriends == NESTORA_FRIENDS ? 1 : 0);
    setFrame(part("BTN_SELECT2__2"), _typeShowFriends == SOCIAL_FRIENDS ? 1 : 0);
}

void MenuAskFriends::showList(bool firstShow) {
    // The icons come first, because the select-all step and the slot update both work on whatever
    // icons the slots hold.
    placeIcons(firstShow);
    showModeControls();
    // Everyone who is not locked is preselected once per dialog; later tab switches do not repeat
    // it.
    if (firstShow && isFirst) {
        isFirst = false;
        setSelectAll(true, true);
    }
    // Set directly, because setScrollPosition() returns early when the position is already 0 and
    // would leave the old list in the slots.
    _scrollPosition = 0;
    moveKnob();
    updateAllSlots();
}

void MenuAskFriends::placeIcons(bool firstShow) {
    const bool checkbox = checkboxMode();
    for (int slot = 1; slot <= ITEMS_ON_SCREEN; ++slot) {
        auto holder = part(SLOT_HEAD + std::to_string(slot));
        if (!holder) continue;
        auto current = holder->object();
        // The kind of icon must match the mode, since updateCurrentAvatar() fills the two classes
        // in different ways.
        const bool rightKind = checkbox
                                   ? std::dynamic_pointer_cast<NestoraFriendIconForAsk>(current) != nullptr
                                   : std::dynamic_pointer_cast<SocialFriendIconForAsk>(current) != nullptr;
        // On the first show a fitting icon from the layout is kept; a tab switch replaces every
        // icon.
        if (firstShow && rightKind) continue;
        std::shared_ptr<FriendIconForAsk> icon;
        if (checkbox)
            icon = std::make_shared<NestoraFriendIconForAsk>();
        else
            icon = std::make_shared<SocialFriendIconForAsk>();
        if (current) {
            // The new icon takes over the old one's place, so the position must be read before the
            // old one is removed.
            icon->setX(current->x());
            icon->setY(current->y());
            if (auto* old = dynamic_cast<BaseConstructor*>(current.get())) old->destructor();
            current->removeFromParent(true);
        }
        holder->addChild(icon);
        icon->setTouchable(true);
        listenForTaps(*icon);
    }
}

std::shared_ptr<FriendIconForAsk> MenuAskFriends::slotIcon(int slot) const {
    auto holder = part(SLOT_HEAD + std::to_string(slot));
    return holder ? std::dynamic_pointer_cast<FriendIconForAsk>(holder->object()) : nullptr;
}

void MenuAskFriends::updateAllSlots() {
    for (int slot = 1; slot <= ITEMS_ON_SCREEN; ++slot) updateCurrentAvatar(slot);
}

void MenuAskFriends::updateCurrentAvatar(int slot) {
    auto holder = part(SLOT_HEAD + std::to_string(slot));
    if (!holder) return;
    // The scroll position counts lines, not friends: slot 1 shows entry 0 at position 0 and entry
    // NUM_IN_LINE at position 1.
    const size_t entry = static_cast<size_t>(_scrollPosition * NUM_IN_LINE + slot - 1);
    const auto user =
        entry < _arrAllIds.size() ? FriendsAllList::getFriendById(_arrAllIds[entry]) : std::nullopt;
    // Covers slots past the end of the list as well as ids whose user data can no longer be found;
    // the slot is hidden, not left with its former friend.
    if (!user) {
        holder->setVisible(false);
        return;
    }
    // The icons' handlers hold the dialog weakly; a strong reference would make a cycle through
    // dialog, slot and icon.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    if (auto box = std::dynamic_pointer_cast<NestoraFriendIconForAsk>(holder->object())) {
        box->typeDialog = _typeHelp;
        box->setLocked(holds(_arrLockedIds, user->network_id));
        box->setData(*user, [weak](NestoraFriendIconForAsk& icon) {
            if (auto self = std::dynamic_pointer_cast<MenuAskFriends>(weak.lock())) self->onIconChecked(icon);
        });
        box->setChecked(_selectAll || holds(_arrSelectedIds, user->network_id));
    } else if (auto ask = std::dynamic_pointer_cast<SocialFriendIconForAsk>(holder->object())) {
        ask->setData(*user, _typeHelp, [weak](const SocApiUser& friendUser) {
            if (auto self = std::dynamic_pointer_cast<MenuAskFriends>(weak.lock()))
                self->onAskOne(friendUser);
        });
    }
    holder->setVisible(true);
}

// ----- choosing

void MenuAskFriends::setSelectAll(bool flag, bool applyToChoice) {
    _selectAll = flag;
    auto mark = part("BTN_SELECT");
    // Without the mark, as when elementIsEnabledToAdd() refused it, only the flag changes and
    // nobody is selected.
    if (!mark) return;
    setFrame(mark, flag ? 1 : 0);
    // Callers that pass false only want the mark to follow the boxes; going on would wipe the
    // individual choices.
    if (!applyToChoice) return;
    _arrSelectedIds.clear();
    if (flag)
        for (const auto& id : _arrAllIds)
            if (!holds(_arrLockedIds, id)) _arrSelectedIds.push_back(id);
    for (int slot = 1; slot <= ITEMS_ON_SCREEN; ++slot) {
        auto box = std::dynamic_pointer_cast<NestoraFriendIconForAsk>(slotIcon(slot));
        if (box) box->setChecked(holds(_arrSelectedIds, box->friendUser().network_id));
    }
}

bool MenuAskFriends::isAllChecked() const {
    // Locked friends do not count: of three ids with one locked, the other two being selected is
    // enough. An empty list also counts as all checked.
    for (const auto& id : _arrAllIds)
        if (!holds(_arrLockedIds, id) && !holds(_arrSelectedIds, id)) return false;
    return true;
}

void MenuAskFriends::onIconChecked(NestoraFriendIconForAsk& icon) {
    const std::string id = icon.friendUser().network_id;
    if (icon.checked()) {
        if (!holds(_arrSelectedIds, id) && !holds(_arrLockedIds, id)) _arrSelectedIds.push_back(id);
    } else {
        std::erase(_arrSelectedIds, id);
    }
    // Unchecking one friend clears the select-all mark but keeps the rest chosen; checking the
    // last free one sets it again.
    setSelectAll(isAllChecked(), false);
}

void MenuAskFriends::onAskOne(const SocApiUser& user) {
    if (_callback) _callback({user});
    // The same tap reaches the dialog as a tap on the ask button, which closes it when allowed.
    _arrSelectedIds.push_back(user.network_id);
}

std::vector<SocApiUser> MenuAskFriends::getSelectedFriendOnType() const {
    std::vector<SocApiUser> chosen;
    const auto take = [&](const SocApiUser& user) {
        // The lock is tested again here, since a friend may have become locked after being
        // selected. The result follows the order of the friends list, not the order of taps.
        if (holds(_arrSelectedIds, user.network_id) && !FriendsLock::isLock(user.network_id, _typeHelp))
            chosen.push_back(user);
    };
    if (_typeShowFriends == NESTORA_FRIENDS) {
        for (const auto& id : FriendsAppList::appFriends)
            if (const auto user = FriendsAllList::getFriendById(id)) take(*user);
    } else {
        for (const auto& user : FriendsAllList::allFriendsNoSetup()) take(user);
    }
    return chosen;
}

// ----- scrolling

int MenuAskFriends::scrollMax() const {
    const int lines = (static_cast<int>(_arrAllIds.size()) - 1) / NUM_IN_LINE;
    return std::max(0, lines - 2);
}

double MenuAskFriends::knobY() const {
    const int range = scrollMax() - scrollMin();
    // A list that cannot scroll has a range of 0, and the test avoids dividing by it. At position
    // 1 of 4 the knob stands a quarter of the way down its travel.
    const double fraction = range == 0 ? 0 : static_cast<double>(_scrollPosition) / range;
    return sliderYMin + kKnobTravel * fraction;
}

void MenuAskFriends::moveKnob() {
    // During a drag the knob follows the finger, so the position must not pull it back to a line.
    if (auto knob = part(KNOB); knob && !_dragging) knob->setY(knobY());
}

void MenuAskFriends::setScrollPosition(int position) {
    const int clamped = std::clamp(position, scrollMin(), scrollMax());
    // Drag events that stay within the same line stop here and do not refill the slots.
    if (clamped == _scrollPosition) return;
    _scrollPosition = clamped;
    moveKnob();
    updateAllSlots();
}

void MenuAskFriends::onWheel(double delta) {
    // Each wheel event moves one line, however large its delta; a positive delta moves towards the
    // start.
    setScrollPosition(_scrollPosition + (delta > 0 ? -1 : 1));
}

void MenuAskFriends::onKnobTouch(const vexel::TouchEvent& event) {
    auto knob = part(KNOB);
    const vexel::Touch* touch = knob ? event.getTouch(knob.get()) : nullptr;
    if (!touch) {
        // An event with no touch on the knob ends the drag, so a later move needs a new press
        // first.
        _dragging = false;
        return;
    }
    if (touch->phase == vexel::TouchPhase::Began) {
        _dragging = true;
    } else if (touch->phase == vexel::TouchPhase::Moved && _dragging) {
        // The touch is converted to the dialog's own coordinates, in which the slider limits are
        // given, and held within them.
        const double y =
            std::clamp(dialog()->globalToLocal({touch->globalX, touch->globalY}).y, sliderYMin, sliderYMax);
        knob->setY(y);
        setScrollPosition(static_cast<int>(
            std::round(scrollMin() + (scrollMax() - scrollMin()) * (y - sliderYMin) / kKnobTravel)));
    } else if (touch->phase == vexel::TouchPhase::Ended) {
        // The flag must be cleared first, because moveKnob() does nothing during a drag. The knob
        // then snaps to its line, from 40 to 50 percent in a list with a maximum of 4.
        _dragging = false;
        moveKnob();
    }
}

// ----- parts and taps

bool MenuAskFriends::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "BTN_SELECT2__3" || partName == "TEXT_FRIENDS_SAGA") return false;
    // In this mode the check box controls are not created at all, so code that looks them up must
    // accept a missing part.
    if (KroSocApi::getValidRuSoc() && holds(kCheckboxControls, partName)) return false;
    return true;
}

void MenuAskFriends::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    if (!holder) return;
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "TEXT_THESE_FRIENDS", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == KNOB) {
        holder->setTouchable(true);
        if (auto object = holder->object()) object->setTouchable(true);
        // This handler also captures the bare this pointer; destructor() releases it through
        // knobTouch_.
        knobTouch_ = holder->addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onKnobTouch(*touch);
        });
        holder->setVisible(showGUIScroll_);
    } else if (holds(kScrollWidgets, partName)) {
        holder->setVisible(showGUIScroll_);
    }
}

bool MenuAskFriends::isOwnPart(const vexel::DisplayNode& object, const std::string& partName) const {
    // Compared by address, because the icons contain parts with the same names as the dialog's
    // own.
    auto own = part(partName);
    return own && own.get() == &object;
}

void MenuAskFriends::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_CLOSE_BODY") {
        closeDialog();
    } else if (partName == "BTN_SELECT2__1") {
        switchTab(NESTORA_FRIENDS);
    } else if (partName == "BTN_SELECT2__2") {
        switchTab(SOCIAL_FRIENDS);
    } else if (partName == "BTN_ARROW_BLUE_LEFT") {
        setScrollPosition(_scrollPosition - 1);
    } else if (partName == "BTN_ARROW_BLUE") {
        setScrollPosition(_scrollPosition + 1);
    } else if (partName == "BTN_CYAN_1") {
        retryConnection();
    } else if (partName == "BTN_PINK") {
        // The dialog's own ask button, or an icon's: the icon has already asked its friend.
        if (validCloseClickOneFriend_) closeDialog();
    }
}

void MenuAskFriends::onTouchHeaderObject(vexel::DisplayNode& object) {
    // Only the dialog's own mark: an icon's check box reaches its icon.
    if (object.name() == "BTN_SELECT" && isOwnPart(object, "BTN_SELECT")) setSelectAll(!_selectAll, true);
}

void MenuAskFriends::switchTab(int list) {
    // Tapping the open tab again changes nothing; rebuilding it would lose the choice and the
    // scroll position.
    if (list == _typeShowFriends) return;
    setTypeShowFriends(list);
    showList(false);
}

void MenuAskFriends::retryConnection() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    show("loading", [weak] {
        auto self = std::dynamic_pointer_cast<MenuAskFriends>(weak.lock());
        // The connection is checked when the "loading" show completes; if it is still down, the
        // dialog stays in that state until another retry.
        if (self && !self->hiding_ && AskFriendsLinks::get().isOnline()) self->show(KEY_FINISH);
    });
}

// ----- closing

void MenuAskFriends::hide(Callback) {
    closeDialog();
}

void MenuAskFriends::closeDialog() {
    if (hiding_ || isDestroyed()) return;
    hiding_ = true;
    const bool forLocation = _typeHelp == RequestType::ASK_OPEN_LOCATION;
    // Gathered before hiding and stored by value, so the closing steps need nothing from the
    // dialog itself.
    const nlohmann::json chosen = getSelectedFriendOnType();
    BaseVexelDialog::hide([forLocation, chosen] {
        // The location dialog gets the chosen friends, even an empty list, before the queue goes
        // on to its next dialog.
        if (forLocation) AskFriendsLinks::get().openLocationDialog(chosen);
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

void MenuAskFriends::destructor() {
    // Both listeners go before the base teardown, so no wheel or knob event can reach a dialog
    // that is being taken apart.
    wheel_.reset();
    knobTouch_.reset();
    _callback = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
