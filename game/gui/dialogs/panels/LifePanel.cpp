/*
 * Builds the lives panel and, once its first playback stops, subscribes it to life changes and
 * hands two labels to TimerLife. A life change only switches which parts show and which take
 * touches; the label texts are left to the timer. A tap checks the current lives again before it
 * opens a dialog. destructor() withdraws the labels from the timer before the base class ends the
 * dialog.
 */
#include "game/gui/dialogs/panels/LifePanel.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/dialogs/panels/PanelLabel.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/TamagotchiModel.h"

namespace nestora {

LifePanel::LifePanel()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH, [this] { onShown(); });
}

// Not the plain negation of livesMissing(): without a player this is true and that is false, and
// with 6 lives of 5 both are false.
bool LifePanel::livesFull() {
    return !Config::iam || Config::iam->life() == Config::iam->max_life;
}

bool LifePanel::livesMissing() {
    return Config::iam && Config::iam->life() < Config::iam->max_life;
}

bool LifePanel::petIsOwl() {
    return Config::iam && Config::iam->tamagotchiModel().petSpecies == PetSpecies::OWL;
}

bool LifePanel::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "OWL_GUI1" || partName == "TEXT_LIVES2") return petIsOwl();
    return true;
}

const std::vector<std::string>& LifePanel::btnEffectExceptionList() const {
    static const std::vector<std::string> names{"BTN_EGGS__1"};
    return names;
}

void LifePanel::onShown() {
    if (started_) return;  // a later stop (a re-layout) registers nothing twice
    started_ = true;
    livesChanged_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_LIFES_COUNT, [this](const GameEvent&) { applyFullState(); });
    applyFullState();
    // This choice must match elementIsEnabledToAdd(), which admits "TEXT_LIVES2" only for an owl.
    auto livesPart = part(petIsOwl() ? "TEXT_LIVES2" : "TEXT_LIVES");
    auto counterPart = part("TEXT_LIVE_COUNTER");
    livesText_ = labelRef(livesPart ? livesPart->object() : nullptr);
    counterText_ = labelRef(counterPart ? counterPart->object() : nullptr);
    TimerLife::initTimerText(livesText_, counterText_);
}

void LifePanel::applyFullState() {
    if (!dialog()) return;
    // At 5 of 5 lives the add button and the countdown hide and "TEXT_MAX" shows; at 4 it is the
    // reverse. "BTN_EGGS__1" stays visible and only loses its touches.
    const bool full = livesFull();
    if (auto add = part("BTN_EGGS_ADD")) {
        add->setVisible(!full);
        setTouchElement("BTN_EGGS_ADD", !full);
    }
    if (part("BTN_EGGS__1")) setTouchElement("BTN_EGGS__1", !full);
    if (auto max = part("TEXT_MAX")) max->setVisible(full);
    if (auto counter = part("TEXT_LIVE_COUNTER")) counter->setVisible(!full);
}

void LifePanel::onTouchHeader(const std::string& partName) {
    if (partName != "BTN_EGGS_ADD" && partName != "BTN_EGGS__1") return;
    if (!livesMissing()) return;
    if (auto& open = ScreenSources::get().openDialog) open(SHOW_NO_MORE_LIVES);
}

void LifePanel::destructor() {
    // A second call stops here, and so does a call while isMustRemove is unset, which leaves the
    // labels with the timer.
    if (!isMustRemove || isDestroyed()) return;
    livesChanged_.reset();
    if (!livesText_.empty()) TimerLife::deleteLifeText(livesText_);
    if (!counterText_.empty()) TimerLife::deleteTimeText(counterText_);
    livesText_ = nullptr;
    counterText_ = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
