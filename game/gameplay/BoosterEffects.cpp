// What each booster does to the field when its effect clip reaches its cues.

#include <climits>
#include <cmath>

#include "game/config/AmuletType.h"
#include "game/config/BlockType.h"
#include "game/config/BoosterType.h"
#include "game/config/SoundNames.h"
#include "game/config/StateType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/BoosterManagerState.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Finding/FindingForBallAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForKeyAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForNippersAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForSpringAlgorithm.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IChangingColor.h"
#include "game/gui/game/boosters/BoosterAnimation.h"
#include "game/mobile/Config.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameUtils.h"
#include "game/utils/SoundManager.h"

namespace nestora {

namespace {

// Kept as an integer because cells are split with % and /: at a width of 9, cell 31 is column 4 of
// row 3.
constexpr int32_t W = static_cast<int32_t>(Config::FIELD_SIZE);
using List = std::vector<DeleteObject>;

bool strengthened() {
    return UserAmuletes::ownsAmulet(AmuletType::STRENGTHENING);
}

/// The list with what its chain-reacting blocks take along, each cell once.
List expandedAndUnique(Field& field, List list) {
    // Expansion comes first, since it may bring in a cell that is already listed; the second call
    // then removes the repeats.
    field.findAllBlocksToDelete(list);
    return field.createUniqList(list);
}

/// The window cells of a column, top to bottom.
std::vector<int32_t> columnCells(const Field& field, int32_t column) {
    std::vector<int32_t> out;
    // A column outside the field gives an empty list, so a strengthened cloud may ask for column +
    // 1 without checking the right edge.
    if (column < 0 || column >= W) return out;
    // A field with fewer rows left than the window ends the walk early. At width 9, begin() 18 and
    // column 2 the cells are 20, 29 and so on up to 92, below the limit of 99.
    const int32_t limit = std::min(field.begin() + W * W, field.end());
    for (int32_t i = field.begin() + column; i < limit; i += W) out.push_back(i);
    return out;
}

// The step is handed to the frame player and not dispatched here, so it does not run inside the
// clip's finish callback.
void queueStep() {
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of(
        [] { VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::DO_STEP); }));
}

/// One rainbow use: its colour, its centre and the cells still to recolour.
struct RainbowProgress {
    // True from rainbowSetUp() until the last pending cell is recoloured. It keeps later reports
    // of the same clip from paying a second time.
    bool set = false;
    std::string colour;
    int32_t centre = -1;
    std::vector<int32_t> pending;
};

// Serves both cues of the clip: with strike true it removes blocks, with strike false it settles
// the field and spends the booster. The payment sits in the second call, so it does not depend on
// what the strike found.
void petard(int32_t column, bool strike) {
    auto field = Field::instance();
    if (!field) return;
    if (!strike) {
        field->applyMovement();
        BoosterManager::useBooster(BoosterType::PETARD);
        return;
    }
    List list;
    auto add = [&](int32_t c) {
        for (int32_t cell : columnCells(*field, c)) {
            auto block = field->blockAt(cell);
            if (block && block->isDeletingAvailable(BoosterType::PETARD))
                list.emplace_back(cell, BoosterType::PETARD);
        }
    };
    add(column);
    // The second column needs no range check, because columnCells() returns nothing past the edge.
    if (strengthened()) add(column + 1);
    if (list.empty()) return;
    field->removeStones(expandedAndUnique(*field, std::move(list)), BoosterType::PETARD, true, false);
}

// Has the same two phases as petard(), but the finish queues a game step where petard() spends a
// booster, and the strike takes blocks without asking isDeletingAvailable().
void rocket(int32_t column, bool strike) {
    auto field = Field::instance();
    if (!field) return;
    if (!strike) {
        field->applyMovement();
        queueStep();
        return;
    }
    if (!field->levelInfo() || !field->levelInfo()->isRocketAvailable()) return;
    SoundManager::playSound(SoundNames::CLOUD_USE);
    List list;
    const auto first = columnCells(*field, column);
    const auto second = strengthened() ? columnCells(*field, column + 1) : std::vector<int32_t>{};
    // Both columns are walked together, so the list runs row by row: left cell, right cell, then
    // the next row. The size check covers the case where the second column is empty.
    for (size_t row = 0; row < first.size(); ++row) {
        if (field->blockAt(first[row])) list.emplace_back(first[row], BoosterType::ROCKET);
        if (row < second.size() && field->blockAt(second[row]))
            list.emplace_back(second[row], BoosterType::ROCKET);
    }
    list = expandedAndUnique(*field, std::move(list));
    // Disarmed before the stones are removed; the cloud event follows even when the list turns out
    // empty.
    BoosterManager::setSavedBooster(std::nullopt);
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::SHOW_FUNNY_CLOUD);
    if (!list.empty()) field->removeStones(list, BoosterType::ROCKET, true, false);
}

// Called once for each wave the clip reports. The cells hit so far are kept in struck across the
// calls, so a block reached by two waves is removed once. Step -1 marks the last wave, which also
// settles the field and spends the booster.
void spring(int32_t cell, int32_t step, std::vector<int32_t>& struck) {
    auto field = Field::instance();
    if (!field) return;
    List list;
    if (auto found = FindingForSpringAlgorithm().execute(cell, step, BoosterType::SPRING))
        list = std::move(*found);
    // The aimed cell itself is added at the first and the last step; the filter on struck drops it
    // the second time.
    if (step == 0 || step == -1) list.emplace_back(cell, BoosterType::SPRING);
    // A spring aimed off the window (the fall-back cell) strikes only what the player sees.
    if (!field->isBlockVisible(cell))
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [&](const DeleteObject& e) { return !field->isBlockVisible(e.blocksIndex); }),
            list.end());
    List kept;
    for (const auto& entry : expandedAndUnique(*field, std::move(list))) {
        // If cell 40 fell at step 0 and the search or the expansion names it again at step 1, it
        // is skipped here.
        if (std::find(struck.begin(), struck.end(), entry.blocksIndex) != struck.end()) continue;
        struck.push_back(entry.blocksIndex);
        kept.push_back(entry);
    }
    field->removeStones(kept, BoosterType::SPRING, true, false);
    if (step != -1) return;
    field->applyMovement();
    BoosterManager::useBooster(BoosterType::SPRING);
}

// Fixes the colour and the cells at the moment of use, so the widening circle works on a settled
// list. A target without a colour of its own gets a random one.
void rainbowSetUp(int32_t cell, RainbowProgress& progress) {
    auto field = Field::instance();
    auto target = field ? field->blockAt(cell) : nullptr;
    if (!target) return;
    const auto* coloured = dynamic_cast<const IActivatingByColor*>(target.get());
    progress.colour = coloured ? coloured->color() : GameUtils::getRandomColorForBlock();
    progress.centre = cell;
    progress.pending.clear();
    for (int32_t i = field->begin(); i < field->end(); ++i) {
        auto block = field->blockAt(i);
        if (block && dynamic_cast<IChangingColor*>(block.get())) progress.pending.push_back(i);
    }
    progress.set = true;
}

bool isChain(const std::shared_ptr<Block>& block) {
    return block && block->type() == BlockType::CHAIN;
}

// Recolours the pending cells within the radius and takes them off the list, so growing radii
// touch each cell once. With width 9 and centre 40 (column 4, row 4), cell 52 (column 7, row 5) is
// about 3.16 away: radius 3 leaves it, radius 4 takes it.
void rainbowStep(int32_t cell, double radius, RainbowProgress& progress) {
    auto field = Field::instance();
    if (!field || !field->blockAt(cell) || !progress.set) return;
    const int32_t cc = progress.centre % W, cr = progress.centre / W;
    std::vector<int32_t> taken;
    // Walking backwards with the decrement first keeps the iterator valid: erase() returns the
    // place after the removed entry, and the next turn steps in front of it.
    for (auto it = progress.pending.end(); it != progress.pending.begin();) {
        --it;
        const int32_t c = *it % W, r = *it / W;
        if (std::hypot(c - cc, r - cr) <= radius) {
            taken.push_back(*it);
            it = progress.pending.erase(it);
        }
    }
    for (int32_t i : taken) {
        auto block = field->blockAt(i);
        // The block may have changed or gone since the set-up; the cast then gives null and the
        // cell is passed over.
        if (auto* changing = dynamic_cast<IChangingColor*>(block.get()))
            changing->changeColor(progress.colour);
    }
    if (!progress.pending.empty()) return;
    // Cleared before paying, so the finish callback, which calls this again, returns at the guard
    // if the circle has already covered everything.
    progress.set = false;
    BoosterManager::useBooster(BoosterType::RAINBOW);
}

}  // namespace

// Turns the armed booster into two callbacks, one for the clip's cues and one for its end, hands
// them to the animation controller and disarms at once. The effects therefore run after the panel
// is gone, which is why the callbacks capture the cell or column by value. A place of -1 means the
// cell selected on the panel.
void BoosterManager::applyBoosterAction(int32_t place) {
    auto field = Field::instance();
    if (!field || field->isPlayFieldUpAnimation() || Config::gameIsOver) return;
    const auto armed = savedBooster();
    if (!armed) return;
    const std::string type = *armed;
    const int32_t cell = place == -1 ? selectedBlockIndex() : place;
    auto controller = state().controller;
    const bool needsCell = useCurrentFieldStoneEffect() || isActiveBoosterIsCloud();
    // A booster that aims at a cell or column but has none falls through to the disarm with
    // nothing spent. The step cancel needs no cell and goes on.
    if (!(cell == -1 && needsCell)) {
        // A key aimed at no chain is cancelled unpaid: it is no move, so the undo keeps the
        // snapshot of the last real one.
        const bool unpaidKey = type == BoosterType::KEY && !isChain(field->blockAt(cell));
        if (type != BoosterType::STEP_CANCEL && !unpaidKey) copyFieldForStepCancel();
        BoosterAnimation::MiddleCallback middle;
        BoosterAnimation::Callback finish;
        if (type == BoosterType::PICK) {
            middle = [cell](std::optional<double>) { pick(cell); };
        } else if (type == BoosterType::BALL) {
            middle = [cell](std::optional<double>) { ball(cell); };
        } else if (type == BoosterType::PETARD || type == BoosterType::ROCKET) {
            // With the strengthening amulet the column is held one short of the edge, so two
            // columns fit: at width 9, column 8 becomes 7 and the strike covers 7 and 8.
            const int32_t c = cloudColumn(cell % W);
            if (controller) {
                controller->setDestroyableIndexes(getRowsNumbersOfNonEmptyBlocks(c), 0);
                controller->setDestroyableIndexes(getRowsNumbersOfNonEmptyBlocks(c + 1), 1);
            }
            auto effect = type == BoosterType::PETARD ? &petard : &rocket;
            middle = [effect, c](std::optional<double>) { effect(c, true); };
            finish = [effect, c] { effect(c, false); };
        } else if (type == BoosterType::SPRING) {
            // Shared by the waves and the finish callback, because each wave is a separate call
            // and has to know what earlier ones struck.
            auto struck = std::make_shared<std::vector<int32_t>>();
            middle = [cell, struck](std::optional<double> report) {
                // A cue without a number becomes step -1, the wave that settles and pays.
                spring(cell, report ? static_cast<int32_t>(*report) : -1, *struck);
            };
            finish = [struck] { struck->clear(); };
        } else if (type == BoosterType::NIPPERS) {
            middle = [cell](std::optional<double>) { nippers(cell); };
        } else if (type == BoosterType::KEY) {
            if (unpaidKey) {
                if (controller && !controller->almostDead()) {
                    hideSavedBooster(true);
                    field->applyMovement();
                }
                return;
            }
            // The key has no middle callback: its chains go when the clip ends.
            finish = [cell] { key(cell); };
        } else if (type == BoosterType::STEP_CANCEL) {
            middle = [cell](std::optional<double>) { stepCancel(cell); };
        } else if (type == BoosterType::RAINBOW) {
            auto progress = std::make_shared<RainbowProgress>();
            rainbowSetUp(cell, *progress);
            middle = [cell, progress](std::optional<double> radius) {
                rainbowStep(cell, radius.value_or(0), *progress);
            };
            // An unlimited radius sweeps up whatever the reported radii left, so the rainbow is
            // finished and paid even if the clip reported too few.
            finish = [cell, progress] { rainbowStep(cell, static_cast<double>(INT_MAX), *progress); };
        }
        // Payment happens inside the callbacks, so without a controller nothing is struck or
        // spent.
        if (controller) controller->doActionAnimation(std::move(middle), std::move(finish));
    }
    delAnimationBooster();
}

void BoosterManager::pick(int32_t cell) {
    auto field = Field::instance();
    if (!field || !field->isBlockVisible(cell)) return;
    auto block = field->blockAt(cell);
    if (!block) return;
    // A block that refuses the booster costs nothing: the field is settled and the call ends
    // before useBooster().
    if (!block->isDeletingAvailable(BoosterType::PICK)) {
        field->applyMovement();
        return;
    }
    SoundManager::playSound(SoundNames::PICK, 1);
    field->removeStones(expandedAndUnique(*field, {DeleteObject(cell, BoosterType::PICK)}),
                        BoosterType::PICK);
    useBooster(BoosterType::PICK);
}

void BoosterManager::ball(int32_t cell) {
    auto field = Field::instance();
    if (!field) return;
    List list;
    if (auto found = FindingForBallAlgorithm().execute(cell, -1, BoosterType::BALL)) list = std::move(*found);
    field->removeStones(expandedAndUnique(*field, std::move(list)), BoosterType::BALL);
    useBooster(BoosterType::BALL);
}

void BoosterManager::nippers(int32_t cell) {
    auto field = Field::instance();
    if (!field) return;
    auto block = field->blockAt(cell);
    // The aimed cell is just the entry check; the search below gets -1 in its place. A miss
    // settles the field and leaves the booster unspent.
    if (!block || block->type() != StateType::GRID) {
        field->applyMovement();
        return;
    }
    auto found = FindingForNippersAlgorithm().execute(-1, -1, BoosterType::NIPPERS);
    field->removeStones(found ? *found : List{}, BoosterType::NIPPERS);
    useBooster(BoosterType::NIPPERS);
}

void BoosterManager::key(int32_t cell) {
    auto field = Field::instance();
    if (!field) return;
    auto block = field->blockAt(cell);
    // Checked again because this runs at the end of the clip, when the cell may no longer hold the
    // chain it was aimed at.
    if (!block || block->type() != BlockType::CHAIN) return;
    auto found = FindingForKeyAlgorithm().execute(-1, -1, BoosterType::KEY);
    field->removeStones(found ? *found : List{}, BoosterType::KEY);
    useBooster(BoosterType::KEY);
}

}  // namespace nestora
