/*
 * Draws one booster button by trimming the layout to a single frame, then writes the owned count
 * and sets the marks. Naming the booster picks the frame, discards parts that frame does not list
 * and makes the rest touchable. The marks are worked out separately in setEnabled, from the count,
 * the free-gift state and which parts the frame holds, so a holder names the booster first and
 * enables it afterwards. A count event for the same name repeats the text and marks steps without
 * redrawing the frame.
 */
#include "game/gui/buttons/BaseBtnBooster.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserBoosters.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gui/FreeBoster.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"
#include "game/utils/GameUtils.h"

namespace nestora {

// A name outside boosterTypes gives 0 before UserBoosters is asked, so the lookup makes no record
// for it.
int32_t ownedBoosterCount(const std::string& name) {
    const auto& types = BaseBoosterPanel::boosterTypes;
    if (std::find(types.begin(), types.end(), name) == types.end()) return 0;
    try {
        // Reading the count makes the booster's record: the level that unlocks it looks for its
        // gift among the records, and a new player owns none of them.
        return UserBoosters::getCountByName(name);
    } catch (const std::exception&) {
        return 0;  // a catalogue without the booster (logged by the lookup)
    }
}

BaseBtnBooster::BaseBtnBooster(std::string key, std::shared_ptr<const nlohmann::json> layout)
    : BaseVexelElement(std::move(key), std::move(layout)) {
    // With this false, destructor() returns at once, so the button keeps its parts and its count
    // subscription until setDestructionEnabled(true).
    isMustRemove = false;
    countChanged_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_BOOSTER_COUNT, [this](const GameEvent& e) { onCountChanged(e.data.data); });
}

// Searches from the last frame down and matches any part whose name contains the icon name. 0
// means not found, which the caller treats as false and keeps its earlier frame.
int BaseBtnBooster::lastFrameHolding(const std::string& iconName) const {
    if (!layout_) return 0;
    for (int f = layout_->totalFrames(); f >= FIRST_ICON_FRAME; --f)
        for (const auto& entry : layout_->frame(f))
            if (entry.name.find(iconName) != std::string::npos) return f;
    return 0;
}

// Frames count from 1, so the type at index 2 gets frame 3. A pet icon found in the layout
// overrides that place.
int BaseBtnBooster::frameFor(const std::string& name) const {
    const auto& types = BaseBoosterPanel::boosterTypes;
    int frame = 1;
    if (auto at = std::find(types.begin(), types.end(), name); at != types.end())
        frame = static_cast<int>(at - types.begin()) + 1;
    if (const std::string pet = GameUtils::getNameForPitonmik(name); !pet.empty())
        if (int found = lastFrameHolding(pet)) frame = found;
    // Frame 1 stands both for the first type and for a name not matched so far, so the amulet
    // search runs in either case and leaves 1 when it finds nothing.
    if (frame == 1)
        if (const std::string amulet = GameUtils::getTovikNameAmulet(name); !amulet.empty())
            if (int found = lastFrameHolding(amulet)) frame = found;
    return frame;
}

void BaseBtnBooster::showOnly(int frame) {
    if (!layout_ || !dialog_) return;
    if (!layout_->hasFrame(frame)) frame = 1;
    // Runs backwards because removing a child shifts the indexes of those after it.
    for (int i = dialog_->numChildren() - 1; i >= 0; --i) {
        auto child = dialog_->getChildAt(i);
        if (layout_->frameLists(frame, child->name())) continue;
        dialog_->removeChild(child.get());
        child->dispose();
    }
    seekAndStop(frame);
    listenToParts();
}

// Every part of the button takes the touch, so the whole picture is the button.
void BaseBtnBooster::listenToParts() {
    if (!dialog_) return;
    for (const auto& child : dialog_->children()) {
        auto holder = std::dynamic_pointer_cast<PartContainer>(child);
        // A holder that is already touchable was wired by an earlier pass; skipping it keeps one
        // tap from being heard twice after a frame change.
        if (!holder || holder->touchable()) continue;
        holder->setTouchable(true);
        if (auto object = holder->object()) {
            object->setTouchable(true);
            listenForTaps(*object);
        }
    }
}

void BaseBtnBooster::setBoosterName(const std::string& name) {
    if (isDestroyed()) return;
    // The frame comes first because the count text is a part of it, and the name is stored before
    // writeCount, which reads it.
    showOnly(frameFor(name));
    boosterName_ = name;
    writeCount();
}

void BaseBtnBooster::writeCount() {
    if (!part(TEXT_BUSTER_NUM)) return;
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_BUSTER_NUM, "",
                               std::to_string(ownedBoosterCount(boosterName_)), TextDialogCreater::SET_THIS);
}

void BaseBtnBooster::setPartVisible(const std::string& partName, bool visible) {
    if (auto p = part(partName)) p->setVisible(visible);
}

bool BaseBtnBooster::partVisible(const std::string& partName) const {
    auto p = part(partName);
    return p && p->visible();
}

// The marks depend on each other, so their order matters. For example, with on false, 3 owned, no
// gift and a text part, the lock shows, the count shows, the green field follows the count, the
// plus stays hidden and the bubble shows because of the count.
void BaseBtnBooster::setEnabled(bool on) {
    enabled_ = on;
    const int32_t count = ownedBoosterCount(boosterName_);
    const bool hasPresent = static_cast<bool>(part(ICON_PRESENT));
    const bool present = hasPresent && FreeBoster::getInstanse().isFreeBosoter(boosterName_);
    // A free gift overrides the caller's flag, and must do so before the lock and plus are worked
    // out from it.
    if (present) enabled_ = true;
    setPartVisible(ICON_PRESENT, present);
    setPartVisible(part(BUSTER_LOCK) ? BUSTER_LOCK : BUSTER_MINI_LOCK, !enabled_);
    setPartVisible(TEXT_BUSTER_NUM, count > 0 && !present);
    const bool hasText = static_cast<bool>(part(TEXT_BUSTER_NUM));
    // Without a count text the green field follows the enabled flag instead.
    setPartVisible(BUSTER_GREEN_FIELD, hasText ? partVisible(TEXT_BUSTER_NUM) : enabled_);
    const bool plus = enabled_ && count > 0 && !hasPresent;
    setPartVisible(BUSTER_PLUS_BODY, plus);
    setPartVisible(BUBBLE_GREEN, partVisible(BUSTER_PLUS_BODY) || partVisible(TEXT_BUSTER_NUM));
    if (part(BUSTER_GREEN_FIELD) && partVisible(BUSTER_PLUS_BODY)) setPartVisible(BUSTER_GREEN_FIELD, true);
}

void BaseBtnBooster::onCountChanged(const nlohmann::json& data) {
    if (isDestroyed() || boosterName_.empty() || !data.is_object()) return;
    const auto type = data.find("type");
    // A type that is not a string also compares unequal, so such an event is ignored.
    if (type == data.end() || *type != boosterName_) return;
    writeCount();
    setEnabled(BoosterManager::isBoosterAvailableInUserLevel(boosterName_));
}

void BaseBtnBooster::destructor() {
    // The subscription is dropped only on a real teardown, so a button moved between containers
    // keeps following its count.
    if (!isMustRemove || isDestroyed()) return;
    countChanged_.reset();
    BaseVexelElement::destructor();
}

}  // namespace nestora
