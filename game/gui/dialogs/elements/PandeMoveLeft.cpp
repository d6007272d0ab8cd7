/*
 * Shows how many moves are left and keeps the number and its caption current while the panel
 * lives. The constructor subscribes to step and language events before it starts the show;
 * onShown() then prints the level's present count and opens the way for later events. Both routes
 * end in setSteps(), and destructor() drops the subscriptions.
 */
#include "game/gui/dialogs/elements/PandeMoveLeft.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

PandeMoveLeft::PandeMoveLeft()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    panelMove = dialog();
    auto& bus = VexelGlobalEventDispatcher::instance();
    steps_ = bus.addEventListener(EngineEvents::CHANGE_STEPS, [this](const GameEvent& e) {
        const auto& data = e.data.data;
        // Counts that arrive before the show reaches "all" are dropped, as onShown() reads the
        // current one from the level itself.
        if (shown_ && data->is_object())
            setSteps(std::to_string(JsonValue::toInt(data->value("count", nlohmann::json(0)), 0)));
    });
    language_ = bus.addEventListener(EngineEvents::CHANGE_LANGUAGE, [this](const GameEvent&) {
        TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_INGAME_MOVES", "",
                                   ScreenSources::text("TEXT_INGAME_MOVES"), TextDialogCreater::SET_THIS);
    });
    show("all", [this] { onShown(); });
}

void PandeMoveLeft::onShown() {
    if (shown_) return;
    shown_ = true;
    auto field = Field::instance();
    const auto* limited = field ? dynamic_cast<const IStepsLimited*>(field->levelInfo().get()) : nullptr;
    // A level without a step limit leaves the layout's number untouched.
    if (limited) setSteps(std::to_string(static_cast<int64_t>(limited->stepsDoing())));
}

void PandeMoveLeft::setSteps(const std::string& text) {
    // The sign is tested on the text, so "-3" prints as "0".
    const std::string shown = !text.empty() && text[0] == '-' ? "0" : text;
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_INGAME_MOVES_NUM", "", shown,
                               TextDialogCreater::SET_THIS);
}

void PandeMoveLeft::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    steps_.reset();
    language_.reset();
    // A newer panel may already have registered itself, so the shared pointer is cleared just when
    // it still names this panel's sprite.
    if (panelMove.lock() == dialog()) panelMove.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
