/*
 * Shows how many level rows lie below the field window. The first value is written when the text
 * part appears; later ones follow AFTER_MOVE_FIELD once "finish" has been reached. Each update
 * reads the level afresh from Field, and the indicator removes itself when there is no level or it
 * is no longer big.
 */
#include "game/gui/dialogs/elements/LevelIndicator.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"

namespace nestora {

LevelIndicator::LevelIndicator()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    moveField_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::AFTER_MOVE_FIELD,
                                                                         [this](const GameEvent&) {
                                                                             if (shown_) updateIndicator();
                                                                         });
    show(KEY_FINISH, [this] { shown_ = true; });
}

void LevelIndicator::onNewElementAdded(const std::string& partName) {
    if (partName != TEXT_LEVEL_INDIKATOR) return;
    countTextSteps_ = part(partName);
    updateIndicator();
}

void LevelIndicator::updateIndicator() {
    if (isDestroyed() || !countTextSteps_) return;
    auto field = Field::instance();
    auto info = field ? field->levelInfo() : nullptr;
    if (!info || !info->isBigLevel()) {
        // Leaving the parent may drop the last outside reference, so this one keeps the object
        // alive until the function returns.
        auto pin = shared_from_this();
        removeFromParent(true);
        return;
    }
    // A level with a real height of 15 and a window of 9 rows shows 6.
    const int32_t below = info->realHeight - static_cast<int32_t>(Config::FIELD_SIZE);
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_LEVEL_INDIKATOR, "", std::to_string(below),
                               TextDialogCreater::SET_THIS);
}

void LevelIndicator::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // The handler captures this, so the subscription ends before the teardown.
    moveField_.reset();
    countTextSteps_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
