// Paying for a booster's use, and the one-step undo the step-cancel booster works on.

#include "game/config/BoosterType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/levels/IStepsLimited.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BlocksHighlighter.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/BoosterManagerState.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/KinetPhysicsField.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/Log.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"

namespace nestora {

namespace {

VexelGlobalEventDispatcher& bus() {
    return VexelGlobalEventDispatcher::instance();
}

// Gives null for a null level as well as for one without a step limit, so callers test one
// pointer. The result is borrowed from the level and is good only while the level lives.
IStepsLimited* movesOf(const std::shared_ptr<LevelInfo>& level) {
    return dynamic_cast<IStepsLimited*>(level.get());
}

}  // namespace

// Takes one booster of this type from the user's stock, or, when the tutorial's free use is set,
// clears that flag instead, so the flag covers a single use. Both ways then count as a step.
void BoosterManager::useBooster(const std::string& type) {
    if (!useFreeTutorialBooster) {
        try {
            // A failed payment is logged and the use goes on: the step below is still queued and
            // the highlighter still runs.
            UserBoosters::deleteBoosterByName(type);
        } catch (const std::exception& error) {
            Log::add("[BoosterManager] cannot pay for " + type, error.what());
        }
    } else {
        useFreeTutorialBooster = false;
    }
    // The step is queued in the frame player rather than sent from here, so a caller such as
    // `stepCancel` can finish its own work first. `Field` answers the event with
    // `doActionEveryStep`.
    EnterFramePlayer::addSingleExecFunc(
        FunctionHandle::of([] { bus().dispatchEventWith(EngineEvents::DO_STEP); }));
    BlocksHighlighter::go();
}

// Creates the list when there is none, so callers get a list even before `init`. The reference
// points into the shared state and ends with the list it names.
std::vector<BoosterManager::Snapshot>& BoosterManager::stepsBack() {
    auto& s = state();
    if (!s.steps) s.steps.emplace();
    return *s.steps;
}

int32_t BoosterManager::lastMoveCount() {
    return state().lastMoveCount;
}

bool BoosterManager::movesBoughtSinceSnapshot() {
    return state().movesBought;
}

void BoosterManager::onMovesBought() {
    auto& s = state();
    // Reads the optional directly, so asking creates no list. A purchase with no snapshot taken is
    // not marked, since no undo could go back past it.
    if (s.steps && !s.steps->empty()) s.movesBought = true;
}

void BoosterManager::copyFieldForStepCancel() {
    auto field = Field::instance();
    if (!field) return;
    auto& s = state();
    const auto& level = field->levelInfo();
    // The count is kept beside the list, not in the snapshot, so it holds the value of the latest
    // call. A level without a step limit leaves it as it was.
    if (auto* moves = movesOf(level)) s.lastMoveCount = static_cast<int32_t>(moves->stepsDoing());
    auto& steps = stepsBack();
    // Makes room before the push by dropping the oldest entries. The empty check also ends the
    // loop when the limit is zero or less.
    while (!steps.empty() && static_cast<int32_t>(steps.size()) >= Config::STEP_BACK_COUNT)
        steps.erase(steps.begin());
    Snapshot snapshot;
    snapshot.gameField.reserve(field->aGameField().size());
    // Empty cells are stored as JSON null so that the places keep matching the field's indices;
    // `restoreSnapshot` skips them and leaves those cells empty.
    for (const auto& block : field->aGameField())
        snapshot.gameField.push_back(block ? BlockInfo::createFromBlock(*block) : nlohmann::json());
    snapshot.currentBeginRow = field->currentBeginRow();
    // The fallback is an empty object, not null, because `value()` on a JSON null throws.
    snapshot.levelInfo = level ? level->copyState() : nlohmann::json::object();
    snapshot.containerY = field->container() ? field->container()->y() : 0;
    steps.push_back(std::move(snapshot));
    s.movesBought = false;
}

// Undoes the latest step and pays for it. With no snapshot it returns before paying, so an undo
// that has nothing to restore costs nothing.
void BoosterManager::stepCancel(int32_t) {
    auto& steps = stepsBack();
    if (steps.empty()) return;
    auto& s = state();
    // Moved out before the pop, which destroys the list's own entry.
    Snapshot snapshot = std::move(steps.back());
    steps.pop_back();
    restoreSnapshot(snapshot);
    useBooster(BoosterType::STEP_CANCEL);
    auto field = Field::instance();
    if (auto* moves = field ? movesOf(field->levelInfo()) : nullptr) {
        // Only a purchase booked after the snapshot is undone: the move count alone cannot tell.
        if (s.movesBought) Connection::abortBuyMoves();
        // Runs after the restore, so it overrides the count that came back with the level's state.
        // With a saved count of 12 the level gets 13.
        moves->setSteps(s.lastMoveCount + 1);
    }
    s.movesBought = false;
}

// Builds the new blocks first, puts them into the field and only then tears the old ones down, so
// the field does not point at destroyed blocks in between.
void BoosterManager::restoreSnapshot(const Snapshot& snapshot) {
    auto field = Field::instance();
    if (!field) return;
    std::vector<std::shared_ptr<Block>> cells(snapshot.gameField.size());
    for (size_t i = 0; i < snapshot.gameField.size(); ++i) {
        const auto& record = snapshot.gameField[i];
        if (!record.is_object()) continue;
        // A record without its own index takes its place in the snapshot.
        const int32_t index = record.value("index", static_cast<int32_t>(i));
        cells[i] = BlockFactory::create(nlohmann::json(record), index, false);
    }
    auto old = std::move(field->aGameField());
    field->setAGameField(std::move(cells));
    for (const auto& block : old) {
        if (!block) continue;
        block->removeFromParent(false);
        block->destructor();
    }
    // `setAGameField` worked out the window with the row of the moment; this repeats it for the
    // saved row.
    field->setCurrentBeginRow(snapshot.currentBeginRow);
    int32_t difference = 0;
    if (const auto& level = field->levelInfo()) {
        // Must come before `restoreState`, which may overwrite `realPoints`. With 300 points saved
        // and 450 now the difference is -150; a snapshot without the key gives 0.
        difference = snapshot.levelInfo.value("realPoints", level->realPoints) - level->realPoints;
        level->restoreState(snapshot.levelInfo);
    }
    bus().dispatchEventWith(EngineEvents::ADD_POINTS_TO_USER_SHARE, false,
                            vexel::Payload(nlohmann::json{{"point", difference}}));
    bus().dispatchEventWith(EngineEvents::CHANGE_BLOCK_DELETE_COUNT, false,
                            vexel::Payload(nlohmann::json{{"update", "update"}}));
    bus().dispatchEventWith(EngineEvents::EGG_END_RUN, false,
                            vexel::Payload(nlohmann::json{{"update", true}}));
    // Emptied first because `drawField` skips blocks that are already in the container; it also
    // puts the golden level's figure back.
    if (const auto& container = field->container()) container->removeChildren();
    field->drawField();
    field->applyMovement();
    if (field->kinetField) field->kinetField->reCreateBlocks();
    if (const auto& container = field->container()) {
        auto glide = vexel::Animator::shared().tween(container, 100, vexel::Transition::EaseOutQuad);
        // Row 0 brings the container to y 0, and row 3 moves it three cells up.
        glide->animate("y", -(snapshot.currentBeginRow * static_cast<double>(Config::CELL_SIZE)));
    }
}

}  // namespace nestora
