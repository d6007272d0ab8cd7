/*
 * Drives the in-level booster carousel from a script by searching the display tree for its
 * buttons. useBooster runs in a fixed order: press the button, tap the cell, advance frames until
 * the confirmation dialog reports itself shown, then tap its apply button. BoosterManager's active
 * booster tells whether a press took effect and whether waiting still makes sense. logBoosters
 * uses the same search but only reads the buttons' parts.
 */
#include "game/mobile/UseBoosterCommand.h"

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/config/BoosterType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gui/buttons/BaseBtnBooster.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/dialogs/boosterPanel/IngameBoosterPanel.h"
#include "game/mobile/Config.h"
#include "game/mobile/TapCellCommand.h"
#include "game/utils/Log.h"
#include "vexel/display/Stage.h"
#include "vexel/display/TextLabel.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/headless/ScriptExtensions.h"
#include "vexel/headless/ScriptHost.h"

namespace nestora {

namespace {

// The longest wait for the panel, counted in frames: 300.
constexpr int64_t SHOW_WAIT_FRAMES = 30 * 10;

/// The first node below `node` (itself included) that passes the test.
std::shared_ptr<vexel::DisplayNode> findBelow(const std::shared_ptr<vexel::DisplayNode>& node,
                                              const std::function<bool(const vexel::DisplayNode&)>& test) {
    // Null is accepted, so a search below a carousel that was not found simply finds nothing.
    if (!node) return nullptr;
    if (test(*node)) return node;
    // Depth first: a whole branch is searched before the next sibling, and the first match ends
    // the search.
    if (auto* group = dynamic_cast<vexel::DisplayGroup*>(node.get()))
        for (const auto& child : group->children())
            if (auto found = findBelow(child, test)) return found;
    return nullptr;
}

/// The in-level carousel's button of the booster, or null.
std::shared_ptr<vexel::DisplayNode> carouselButton(const std::string& name) {
    auto carousel = findBelow(Config::vexelStage, [](const vexel::DisplayNode& n) {
        return dynamic_cast<const IngameBoosterPanel*>(&n) != nullptr;
    });
    return findBelow(carousel, [&](const vexel::DisplayNode& n) {
        const auto* button = dynamic_cast<const BaseBtnBooster*>(&n);
        return button && button->boosterName() == name;
    });
}

/// A began and an ended touch on the object, as a finger on it would give.
void press(const std::shared_ptr<vexel::DisplayNode>& target) {
    // Measured once in stage coordinates, so both phases carry the same point even if the Began
    // handler moves or scales the target. The touch is dispatched straight to the target, without
    // a hit test.
    const vexel::Rect bounds = target->getBounds(Config::vexelStage.get());
    for (auto phase : {vexel::TouchPhase::Began, vexel::TouchPhase::Ended}) {
        vexel::Touch touch;
        touch.phase = phase;
        touch.target = target;
        touch.globalX = bounds.x + bounds.width / 2;
        touch.globalY = bounds.y + bounds.height / 2;
        vexel::TouchEvent event({touch});
        target->dispatchEvent(event);
    }
}

// A part the button does not have counts as not shown.
bool partShown(const BaseBtnBooster& button, const std::string& name) {
    auto part = button.part(name);
    return part && part->visible();
}

std::string partText(const BaseBtnBooster& button, const std::string& name) {
    auto part = button.part(name);
    // A missing part and a part that is no text label both end as an empty string.
    auto* label = part ? dynamic_cast<const vexel::TextLabel*>(part->object().get()) : nullptr;
    return label ? label->text() : std::string();
}

}  // namespace

void UseBoosterCommand::registerCommand() {
    vexel::ScriptExtensions::Command command{"use-booster NAME COL ROW", true, nullptr, useBooster};
    vexel::ScriptExtensions::add("use-booster", command);
    // This handler needs no host and so fills the third field, which use-booster leaves null in
    // favour of the fourth.
    vexel::ScriptExtensions::add("log-boosters", {"log-boosters", false, logBoosters});
}

std::string UseBoosterCommand::logBoosters(const std::string&) {
    auto carousel = findBelow(Config::vexelStage, [](const vexel::DisplayNode& n) {
        return dynamic_cast<const IngameBoosterPanel*>(&n) != nullptr;
    });
    if (!carousel) return "there is no in-level carousel";
    nlohmann::json out = nlohmann::json::array();
    for (const auto& type : BaseBoosterPanel::boosterTypes) {
        auto node = carouselButton(type);
        const auto* button = dynamic_cast<const BaseBtnBooster*>(node.get());
        // Types without a button in the carousel are left out, so the array can be shorter than
        // the type list.
        if (!button) continue;
        const bool lock = partShown(*button, BaseBtnBooster::BUSTER_LOCK) ||
                          partShown(*button, BaseBtnBooster::BUSTER_MINI_LOCK);
        // Null marks a hidden count; a visible one is logged as the label's text, not as a number.
        nlohmann::json count = nullptr;
        if (partShown(*button, BaseBtnBooster::TEXT_BUSTER_NUM))
            count = partText(*button, BaseBtnBooster::TEXT_BUSTER_NUM);
        out.push_back({{"name", type}, {"enabled", button->enabled()}, {"lock", lock}, {"count", count}});
    }
    Log::add("[boosters]", out.dump());
    return {};
}

std::string UseBoosterCommand::useBooster(const std::string& arguments, vexel::ScriptHost& host) {
    std::istringstream in(arguments);
    std::string name;
    int32_t column = -1, row = -1;
    if (!(in >> name >> column >> row) || !(in >> std::ws).eof()) return "the booster is NAME COL ROW";
    if (column < 0 || column >= 9 || row < 0 || row >= 9) return "the cell is off the 9 x 9 window";
    // Checked before the press, because an earlier booster still active would make the later check
    // pass although this press opened nothing.
    if (BoosterManager::activeBooster()) return "a booster is armed already";
    bool showed = false;
    // Subscribed before the press, so the event is caught even if it is sent during the press or
    // the cell tap. The handler writes to `showed` by reference, which is why the flag is declared
    // first and outlives `listening`.
    auto listening = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SHOWED_DIALOG_YES_NO, [&showed](const GameEvent&) { showed = true; });
    if (auto button = carouselButton(name)) {
        press(button);
    } else {
        // The carousel's buttons belong to the in-level HUD; until they exist, press as they will.
        Log::add("[use-booster] no carousel button " + name + ": pressed through the booster manager");
        BoosterManager::onBoosterTouch(name);
    }
    if (!BoosterManager::activeBooster()) return "no booster panel opened for " + name;
    // stepCancel gets no cell tap, yet its arguments still need a valid cell, as in "stepCancel 0
    // 0", to pass the checks above.
    if (name != BoosterType::STEP_CANCEL) {
        const std::string error =
            TapCellCommand::tapCell(std::to_string(column) + " " + std::to_string(row), host);
        if (!error.empty()) return error;
    }
    // No frame is advanced if the panel has shown already. The wait also ends early once the
    // booster is no longer active, since no panel is to be expected then.
    for (int64_t i = 0; i < SHOW_WAIT_FRAMES && !showed && BoosterManager::activeBooster(); ++i)
        host.advanceFrames(1);
    if (!showed) return "the booster panel never showed";
    auto apply = host.findTouchable(MenuYesNo::BTN_APPLY);
    if (!apply) return "the booster panel has no " + MenuYesNo::BTN_APPLY;
    host.pointerDown(*apply);
    host.pointerUp(*apply);
    // Success means that the apply button was tapped; what the booster then does is not checked.
    return {};
}

}  // namespace nestora
