/*
 * Keeps a bar in step with the nestlings saved in the current level. The bar is created when the
 * show ends and starts from the level's saved count; later EGG_END_RUN events either add one or,
 * when they carry "update", bring the bar to the level's count.
 */
#include "game/gui/dialogs/elements/BirdsContainer.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"

namespace nestora {

namespace {
std::shared_ptr<LevelInfo> level() {
    auto field = Field::instance();
    return field ? field->levelInfo() : nullptr;
}
}  // namespace

BirdsContainer::BirdsContainer()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    nestlings_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::EGG_END_RUN, [this](const GameEvent& e) { onNestling(e); });
    show(KEY_FINISH, [this] { onShown(); });
}

void BirdsContainer::onShown() {
    if (fill_) return;
    auto l = level();
    if (!l) return;
    // Without a level there is no required count to divide the bar by, so no fill is made.
    fill_ = std::make_unique<NumberAnimated>(dialog(), BAR_PART, NumberAnimated::CPINK, l->eggsCount());
    if (l->eggsSaveCount() > 0) fill_->setScore(l->eggsSaveCount());
}

void BirdsContainer::onNestling(const GameEvent& event) {
    auto l = level();
    if (!fill_ || !l) return;  // before the end of the show the level's count is taken then
    const auto& data = event.data.data;
    if (data->is_object() && data->contains("update")) {
        // setScore takes a change, not a total. If the bar stands at 5 and an undo leaves 3 saved,
        // d is -2.
        const double d = l->eggsSaveCount() - fill_->summ_score;
        if (d != 0) fill_->setScore(d);
    } else if (fill_->summ_score < l->eggsCount()) {
        fill_->setScore(1);
    }
}

void BirdsContainer::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    nestlings_.reset();
    fill_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
