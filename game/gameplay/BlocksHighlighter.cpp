/*
 * Runs the idle hint as a loop between one timer and the global event bus. When the wait runs out,
 * a group is drawn, stored and announced, and the timer gives way to a one-off listener for the
 * next field action, which withdraws the hint and starts the timer again. The state is static, so
 * init() and destroy() bracket a level, and the presence of the timer tells pause() and go()
 * whether there is anything to do.
 */
#include "game/gameplay/BlocksHighlighter.h"

#include <algorithm>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/WaitingTimer.h"
#include "game/gameplay/blocks/Block.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"

namespace nestora {

void BlocksHighlighter::init() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    gameEnd_ = bus.addEventListener(EngineEvents::LOOSE_GAME_END, [](const GameEvent&) { destroy(); });
    isHighlight_ = false;
    blocksList_.emplace();
    complete_.reset();
    waitingTimer_ = std::make_shared<WaitingTimer>(
        EngineEvents::CLICK_USER, EngineEvents::END_WAITING_FOR_HIGHLIGHT, Config::WAIT_TIME);
    complete_ = waitingTimer_->addEventListener(EngineEvents::END_WAITING_FOR_HIGHLIGHT,
                                                [](const GameEvent&) { onWaitEnded(); });
    waitingTimer_->start();
}

// The field-action listener exists while paused; go() drops it, so a move made during a normal
// wait does not come through onFieldAction().
void BlocksHighlighter::pause() {
    if (!waitingTimer_) return;
    waitingTimer_->stop();
    fieldAction_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::FIELD_ACTION, [](const GameEvent&) { onFieldAction(); });
}

void BlocksHighlighter::go() {
    if (!waitingTimer_) return;
    fieldAction_.reset();
    waitingTimer_->start();
}

void BlocksHighlighter::removeHighlight() {
    if (!isHighlight_) return;
    // Cleared before the dispatch, so a listener that calls back in here returns at the guard.
    isHighlight_ = false;
    if (blocksList_) blocksList_->clear();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::UNHIGHLIGHT_BLOCKS);
}

void BlocksHighlighter::destroy() {
    gameEnd_.reset();
    fieldAction_.reset();
    if (waitingTimer_) {
        complete_.reset();
        waitingTimer_->stop();
        waitingTimer_.reset();
    }
    isHighlight_ = false;
    blocksList_.reset();
}

bool BlocksHighlighter::isHighlightedBlock(int32_t cell) {
    return blocksList_ && std::find(blocksList_->begin(), blocksList_->end(), cell) != blocksList_->end();
}

// Draws by rejection: a random candidate is kept if the field finds a large enough group for it,
// otherwise it is struck off and the draw repeats. Each turn returns or shortens the list, so the
// loop ends.
std::vector<int32_t> BlocksHighlighter::chooseGroup() {
    auto field = Field::instance();
    if (!field) return {};
    std::vector<int32_t> candidates;
    for (int32_t i = field->begin(); i < field->end(); ++i)
        if (auto b = field->blockAt(i); b && GameUtils::isCombinationBlock(b->type()))
            candidates.push_back(i);
    if (candidates.size() < 2) return {};
    auto& random = GameRandom::gameplay();
    while (!candidates.empty()) {
        const auto pick = random.below(static_cast<uint32_t>(candidates.size()));
        const auto list = field->getListForRemove(field->blockAt(candidates[pick]));
        // The threshold is one below the constant: with a minimum of 3, a list of 2 entries
        // passes.
        if (list && list->size() >= Config::MIN_BLOCKS_IN_COMBINATION - 1) {
            std::vector<int32_t> cells;
            for (const auto& entry : *list) cells.push_back(entry.blocksIndex);
            return cells;
        }
        candidates.erase(candidates.begin() + pick);
    }
    return {};
}

void BlocksHighlighter::onWaitEnded() {
    if (isHighlight_) return;
    auto cells = chooseGroup();
    std::vector<std::shared_ptr<Block>> blocks;
    if (auto field = Field::instance())
        for (int32_t c : cells)
            if (auto b = field->blockAt(c)) blocks.push_back(b);
    // Stored before the dispatch, so listeners can already ask isHighlightedBlock(), while
    // isHighlight() turns true afterwards.
    blocksList_ = cells;
    vexel::Payload payload(nlohmann::json{{"count", blocks.size()}});
    payload.setRef("blocks", blocks);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::HIGHLIGHT_BLOCKS, false, payload);
    isHighlight_ = true;
    pause();
}

void BlocksHighlighter::onFieldAction() {
    fieldAction_.reset();
    if (isHighlight_) removeHighlight();
    isHighlight_ = false;
    if (waitingTimer_) waitingTimer_->start();
}

}  // namespace nestora
