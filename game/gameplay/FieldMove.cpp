// The player's move: which touches count, the group a touch removes, its removal and report,
// the step's mould spreading and the flying score texts.

#include <algorithm>
#include <cctype>

#include "game/AssetLib.h"
#include "game/config/BlockType.h"
#include "game/config/LevelType.h"
#include "game/config/SoundNames.h"
#include "game/config/StoneColor.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/BlocksHighlighter.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/HintMouseOver.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/algorithms/Finding/FindingForKeyAlgorithm.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/blocks/Mould.h"
#include "game/gameplay/blocks/Paint.h"
#include "game/gameplay/blocks/Ruby.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gameplay/interfaces/IChangingColor.h"
#include "game/gameplay/movement/BlocksMoverLeft.h"
#include "game/gameplay/movement/FieldMovementLogic.h"
#include "game/gui/game/boosters/KeyFx.h"
#include "game/gui/text/FlyText.h"
#include "game/gui/text/IngamePopupCreater.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/SoundManager.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {

// Turns a released touch into a removal and then into the next step. touchHandler sorts touches
// between tutorial, paint, hover hints and boosters and hands a plain release to moveOnBlock,
// which picks a path by block type and leads to removeStones, at once or after an animation event.
// removeStones reports the result through ADD_POINTS and, when movement is wanted, starts it with
// applyMovement. Paths that wait for an animation register their listener before starting it and
// hold the field weakly, so a field that is gone is simply skipped. isChestnutKilledInThisStep_
// carries a removal's result on to doActionEveryStep.
constexpr double CELL = 70;
constexpr double MISS_FADE_MS = 400;
const std::string STONE_DELETER = BlockType::STONE;
const std::string MANY_DELETER = BlockType::STONE_MANY_COLORS;

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold for non-ASCII bytes.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A block that does not implement IActivating counts as inactive, so callers need no type check
// first.
bool isActive(const Block& b) {
    const auto* a = dynamic_cast<const IActivating*>(&b);
    return a && a->isActive();
}

void send(const std::string& type, vexel::Payload payload = {}) {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(type, false, std::move(payload));
}

// Deleters whose removals the level screen scores as a group rather than as a booster's.
bool isGroupDeleter(const std::string& w) {
    return w == STONE_DELETER || w == MANY_DELETER || w == BlockType::MOULD || w == BlockType::EGG;
}

}  // namespace

// One event may be asked for several phases in turn: a press can start a paint drag, a hover moves
// the hint, and only a release can end the drag or make a move. The order matters, because the
// booster has to see the event before the release is judged.
void Field::touchHandler(const std::shared_ptr<Block>& block, vexel::Event& event) {
    auto* touchEvent = dynamic_cast<vexel::TouchEvent*>(&event);
    if (!touchEvent || !block) return;
    // Handlers called below may drop the last outside reference to the field; this one keeps it
    // alive until the method returns.
    auto keep = std::static_pointer_cast<Field>(shared_from_this());
    // While a bird is being placed the event must travel on, since onPetTouch listens on the
    // stage. A paint drag and a running tutorial let it through as well.
    if (!savedBird_ && !savedPaint_ && !TutorialBase::instance) event.stopPropagation();
    if (!levelInfo_ || !levelInfo_->isStepAvailable()) return;

    if (touchEvent->getTouch(block.get(), vexel::TouchPhase::Began)) {
        if (auto* tutorial = TutorialBase::instance) {
            const std::string group = KroSocApi::api ? upper(KroSocApi::api->userABGroup()) : std::string();
            if (tutorial->emptyMask() || group == "B") tutorial->closeTutorial();
        }
        if (auto* paint = dynamic_cast<Paint*>(block.get());
            paint && block->type() == BlockType::PAINT && !BoosterManager::savedBooster()) {
            savedPaint_ = block;
            paint->setActive(true);
            // The list starts with the paint itself, so endPaintDrag can tell a real drag by a
            // size above 1.
            blocksToPaint_ = {block};
            paint->click();
        }
    }
    if (!Config::isMobile)
        if (const auto* hover = touchEvent->getTouch(block.get(), vexel::TouchPhase::Hover)) {
            lastMousePoint = {hover->globalX, hover->globalY};
            const vexel::Point local = hover->getLocation(block.get());
            const vexel::Rect bounds = block->getBounds(block.get());
            if (local.x >= bounds.x && local.y >= bounds.y && local.x < bounds.x + bounds.width &&
                local.y < bounds.y + bounds.height)
                HintMouseOver::instance().mouseOver(block);
            else
                HintMouseOver::instance().deselect();
        }
    // Remembers that a booster was set before its handler ran. The handler may clear it, and
    // without this flag the same release would go on to count as an ordinary move.
    bool boosterTook = false;
    if (BoosterManager::savedBooster()) {
        BoosterManager::secondTouchHandler(event);
        boosterTook = true;
    }
    if (!touchEvent->getTouch(block.get(), vexel::TouchPhase::Ended)) return;
    if (stop_ || pause_ || boosterTook || BoosterManager::savedBooster()) return;
    if (savedPaint_)
        endPaintDrag();
    else
        moveOnBlock(block);
}

// Ends a drag in one of two ways: with at least one block listed besides the paint, it counts as a
// player's move and the paint is clicked again; with the paint alone, it is only switched off.
// savedPaint_ is released last because the raw pointer used here relies on it.
void Field::endPaintDrag() {
    auto* paint = dynamic_cast<Paint*>(savedPaint_.get());
    if (paint) {
        if (blocksToPaint_.size() > 1) {
            TutorialBase::playerMoved();
            paint->click();
        } else
            paint->setActive(false);
        paint->isPainted = false;
    }
    blocksToPaint_.clear();
    savedPaint_.reset();
}

// Golden levels accept only stones and recolour them first. Elsewhere an active ruby forms a group
// of itself, an inactive one leaves the group unset, and other blocks ask getListForRemove. An
// unset group means a miss: it shows the cross and costs no step.
void Field::moveOnBlock(const std::shared_ptr<Block>& block) {
    if (!isBlockVisible(block->index())) return;
    if (levelInfo_->type == LevelType::GOLDEN) {
        if (block->realType() == BlockType::STONE) {
            TutorialBase::playerMoved();
            goldenMove(block);
        } else
            missClick(block);
        return;
    }
    DeleteList group;
    if (block->realType() == BlockType::RUBY) {
        if (isActive(*block)) {
            if (auto* ruby = dynamic_cast<Ruby*>(block.get())) ruby->click();
            group = std::vector<DeleteObject>{{block->index(), BlockType::RUBY}};
        }
    } else {
        group = getListForRemove(block);
    }
    if (!group) {
        missClick(block);
        return;
    }
    send(BlocksHighlighter::isHighlight() ? EngineEvents::FIELD_ACTION : EngineEvents::CLICK_USER);
    TutorialBase::playerMoved();
    // The copy has to be taken before anything is removed, or cancelling the step would bring back
    // a field already changed by it.
    BoosterManager::copyFieldForStepCancel();
    if (block->realType() == BlockType::KEY) {
        // A non-empty animation list means an earlier key is still at work; onKeyAnimationEnd
        // empties it. This branch returns before queueStep, so a key does not queue a step here.
        if (KeyFx::blokcsAnimamtion.empty()) keyMove(block, *group);
        return;
    }
    removeStones(std::move(group), block->type(), true, true, -1, block);
    queueStep();
}

// Hands DO_STEP to the frame player instead of sending it in place, so the step's listeners do not
// run inside the removal that caused it.
void Field::queueStep() {
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of([] { send(EngineEvents::DO_STEP); }));
}

void Field::missClick(const std::shared_ptr<Block>& block) {
    SoundManager::playSound(SoundNames::WRONG);
    if (!container_) return;
    auto cross = AssetLib::getInGameTexture(AssetLib::FALSE);
    cross->setName(AssetLib::FALSE);
    cross->setTouchable(false);
    cross->setPosition(block->x(), block->y());
    container_->addChild(cross);
    auto fade = vexel::Animator::shared().tween(cross, MISS_FADE_MS, vexel::Transition::Linear);
    fade->animate("alpha", 0);
    // The tween's callback gets a weak reference, so the callback itself does not keep the cross
    // alive if the container goes away before the fade ends.
    std::weak_ptr<vexel::DisplayNode> weak = cross;
    fade->onComplete([weak] {
        if (auto c = weak.lock()) c->removeFromParent(true);
    });
}

// Works in two halves: the stone is recoloured to the cursor's colour, and only when its animation
// has finished is the group looked up, so that neighbours are matched against the new colour. A
// recoloured stone with no group removes nothing and queues no step, yet the cursor still gets a
// new colour.
void Field::goldenMove(const std::shared_ptr<Block>& stone) {
    auto* recolourable = dynamic_cast<IChangingColor*>(stone.get());
    if (!recolourable) return;
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    std::weak_ptr<Block> weakStone = stone;
    goldenRecoloured_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::ANIMATION_COMPLETE, [weak, weakStone](const GameEvent& e) {
            auto field = weak.lock();
            auto s = weakStone.lock();
            // ANIMATION_COMPLETE is a global event that other blocks can send too, so the listener
            // stays in place until this very stone reports.
            if (!field || !s || Block::fromPayload(e.data) != s) return;
            field->goldenRecoloured_.reset();
            if (auto group = field->getListForRemove(s)) {
                field->removeStones(std::move(group), s->type(), true, true, -1, s);
                field->queueStep();
            }
            field->updateCursorBlock();
        });
    recolourable->changeColor(curCursorBlockColor_);
}

// An unset result means the block has no group and the touch is a miss. Otherwise the block's own
// cell is added to its answer, the list is grown until no block adds a new cell, and repeats are
// dropped.
Field::DeleteList Field::getListForRemove(const std::shared_ptr<Block>& block) {
    if (!block) return std::nullopt;
    auto found = block->findBlocksForDelete();
    if (!found) return std::nullopt;
    found->emplace_back(block->index(), block->type());
    findAllBlocksToDelete(*found);
    return createUniqList(*found);
}

// Grows the list by a flood fill. Each listed block is asked for its group, and only cells not yet
// in the list are passed to the next call, which is what makes the recursion end. With cells 10
// and 11 listed, an answer of 11 and 19 from block 10 adds 19 and goes on from 19 alone.
std::vector<DeleteObject>& Field::findAllBlocksToDelete(std::vector<DeleteObject>& list,
                                                        const std::vector<DeleteObject>* entries) {
    // A copy is needed: on the first call the list is both walked and extended, and an insert
    // could invalidate the loop's iterators.
    const std::vector<DeleteObject> taken = entries ? *entries : list;
    for (const auto& entry : taken) {
        auto block = blockAt(entry.blocksIndex);
        if (!block) continue;
        auto answer = block->findBlocksForDelete(false);
        if (!answer) continue;
        std::vector<DeleteObject> fresh;
        for (const auto& a : *answer) {
            const bool listed = std::any_of(list.begin(), list.end(), [&](const DeleteObject& d) {
                return d.blocksIndex == a.blocksIndex;
            });
            if (!listed) fresh.push_back(a);
        }
        if (fresh.empty()) continue;
        list.insert(list.end(), fresh.begin(), fresh.end());
        findAllBlocksToDelete(list, &fresh);
    }
    return list;
}

// The first entry for a cell wins, and with it that entry's whoDeleting. Blocks that
// BlocksMoverLeft still holds are left out, so a stone sliding left is not removed on its way.
// Empty cells may stay in the result; removeStones skips them.
std::vector<DeleteObject> Field::createUniqList(const std::vector<DeleteObject>& list) const {
    std::vector<DeleteObject> out;
    for (const auto& entry : list) {
        const bool listed = std::any_of(out.begin(), out.end(), [&](const DeleteObject& d) {
            return d.blocksIndex == entry.blocksIndex;
        });
        if (listed) continue;
        auto block = blockAt(entry.blocksIndex);
        if (block && BlocksMoverLeft::hasBlock(block.get())) continue;
        out.push_back(entry);
    }
    return out;
}

// Destroys the listed blocks, tallies what was really removed, reports it and then lets the field
// move. An unset or empty list only clears the hover hint. Entries whose cell is empty or whose
// destroy returns false appear in neither the tally nor the removed cells.
void Field::removeStones(DeleteList list, const std::string& deleter, bool, bool withMovement, int32_t,
                         const std::shared_ptr<Block>& deletingBlock) {
    HintMouseOver::instance().deselect();
    if (!list || list->empty()) return;
    auto keep = std::static_pointer_cast<Field>(shared_from_this());
    auto& entries = *list;
    isChestnutKilledInThisStep_ = false;
    std::string who = deleter;
    // A single many-coloured stone turns the whole group into a many-coloured one, which changes
    // the key under which its blocks are tallied below.
    if (who == STONE_DELETER && std::any_of(entries.begin(), entries.end(), [&](const DeleteObject& d) {
            auto b = blockAt(d.blocksIndex);
            return b && b->realType() == BlockType::STONE_MANY_COLORS;
        }))
        who = MANY_DELETER;
    whoDeleting_ = who;

    // Within a column the k-th stone from the top starts its burst k pauses later.
    std::vector<double> delays(entries.size(), 0);
    if (who == STONE_DELETER || who == MANY_DELETER) {
        std::stable_sort(entries.begin(), entries.end(), [](const DeleteObject& a, const DeleteObject& b) {
            return GameUtils::sortDeleteObjectsByColumn(a.blocksIndex, b.blocksIndex) < 0;
        });
        // Comparing neighbours is enough because the sort has brought each column together. Cells
        // 4, 13 and 22 share column 4 and wait 0, 1 and 2 pauses; cell 5 after them starts again
        // at 0.
        for (size_t i = 1; i < entries.size(); ++i)
            if (entries[i].blocksIndex % 9 == entries[i - 1].blocksIndex % 9)
                delays[i] = delays[i - 1] + Config::DESTROY_PAUSE;
    }

    nlohmann::json colours = nlohmann::json::object();
    nlohmann::json blocks = nlohmann::json::array();
    int32_t irons = 0;
    std::vector<int32_t> removedNow;
    // Bomb and ruby removals send an empty colour tally and zero irons; their blocks still count
    // in blocksCount and blocks.
    const bool counted = who != BlockType::BOMB && who != BlockType::RUBY;
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        auto block = blockAt(entry.blocksIndex);
        if (!block) continue;
        // Set before destroy is tried, so hitting a mould is enough to stop this step's spreading
        // in doActionEveryStep, even if the mould survives the hit.
        if (block->realType() == BlockType::MOULD) isChestnutKilledInThisStep_ = true;
        if (entry.whoDeleting == BlockType::KEY && block->isDeletingAvailable(BlockType::KEY))
            block->useDefaultDeleteAnimation();
        // Position and type are read before destroy, so the report does not depend on the state
        // destroy leaves the block in.
        const vexel::Point centre = block->localToGlobal({CELL / 2, CELL / 2});
        const auto* stone = dynamic_cast<const Stone*>(block.get());
        const std::string realType = block->realType();
        if (!block->destroy(entry.whoDeleting, delays[i])) continue;
        // removedList_ is not cleared here and feeds the reported total, while removedNow holds
        // this call's cells alone, for the neighbour check further down.
        removedList_.push_back(entry.blocksIndex);
        removedNow.push_back(entry.blocksIndex);
        blocks.push_back({{"stageCoordinates", {{"x", centre.x}, {"y", centre.y}}}});
        if (!counted) continue;
        std::string key;
        int32_t multiplier = 1;
        if (who == MANY_DELETER) {
            key = StoneColor::MANY;
            if (stone) multiplier = stone->multiply();
        } else if (stone) {
            key = stone->color();
            multiplier = stone->multiply();
        } else if (realType == BlockType::MOULD) {
            key = BlockType::MOULD;
        } else if (realType == BlockType::IRON) {
            ++irons;
        }
        if (key.empty()) continue;
        // Counts blocks by colour and multiplier. Three red stones with multiplier 1 and one with
        // 2 give "1": 3 and "2": 1 under the red key. A new slot is null rather than a number,
        // hence the test before adding.
        auto& slot = colours[key][std::to_string(multiplier)];
        slot = slot.is_number() ? slot.get<int32_t>() + 1 : 1;
    }

    vexel::Payload report(nlohmann::json{{"colors", colours},
                                         {"isBomb", who == BlockType::BOMB},
                                         {"isBooster", !isGroupDeleter(who)},
                                         {"isRuby", who == BlockType::RUBY},
                                         {"irons", irons},
                                         {"blocksCount", removedList_.size()},
                                         {"blocks", blocks}});
    // onAddPointsToUser looks the block up under this same name to place the score text, so the
    // two must stay in step.
    report.setRef("deletingBlock", deletingBlock);
    send(EngineEvents::ADD_POINTS, std::move(report));
    IngamePopupCreater::onBlocksDestroyed(static_cast<int32_t>(removedList_.size()));

    if (!withMovement) return;
    if (whoDeleting_ == STONE_DELETER || whoDeleting_ == BlockType::EGG || whoDeleting_ == MANY_DELETER) {
        bool broke = false;
        // Runs before applyMovement because the cell numbers describe the field as it was during
        // the removal; once blocks have moved, the neighbours would be different ones.
        for (int32_t cell : GameUtils::unblockNearBlockedBlock(removedNow))
            if (auto b = blockAt(cell)) {
                b->destroy(STONE_DELETER);
                broke = true;
            }
        if (broke) SoundManager::playSound(SoundNames::JELLY_READY);
    }
    applyMovement();
}

// The group includes the key itself, so a size of 1 means it opens nothing and is removed at once.
// Otherwise the key acts as a booster: the chains open first, and the key goes in
// onKeyAnimationEnd when KEY_FNISH_ANIMATION arrives.
void Field::keyMove(const std::shared_ptr<Block>& key, const std::vector<DeleteObject>& group) {
    if (isPlayFieldUpAnimation_) return;
    blockKey_ = key;
    key->removeTouchListeners();
    if (group.size() <= 1) {
        removeStones(group, BlockType::KEY, true, true, -1, key);
        return;
    }
    send(EngineEvents::ACTIVATING_BOOSTER, nlohmann::json{{"type", BlockType::KEY}});
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    keyFinished_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::KEY_FNISH_ANIMATION,
                                                                           [weak](const GameEvent&) {
                                                                               if (auto f = weak.lock())
                                                                                   f->onKeyAnimationEnd();
                                                                           });
    BoosterManager::freeBooster();
    BoosterManager::animationNotBooster = true;
    BoosterManager::setSavedBooster(BlockType::KEY);
    if (BoosterManager::savedBooster()) {
        BoosterManager::applyBoosterAction();
        return;
    }
    // No panel could be opened (no dialog manager): the key still opens the chains.
    BoosterManager::useFreeTutorialBooster = false;
    removeStones(FindingForKeyAlgorithm().execute(-1, -1, BlockType::KEY), BlockType::KEY);
    // Sends the event the animation would have sent, so the key is removed and the flags are reset
    // by the same code on both paths.
    EnterFramePlayer::addSingleExecFunc(FunctionHandle::of(
        [] { VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::KEY_FNISH_ANIMATION); }));
}

void Field::onKeyAnimationEnd() {
    // Only the field listens for the key's end, so its own listener is every listener.
    keyFinished_.reset();
    auto key = std::move(blockKey_);
    // The key is searched for by identity because its cell may have changed since the touch. The
    // null check below matters: a null key would match the first empty cell.
    auto it = std::find(aGameField_.begin(), aGameField_.end(), key);
    if (key && it != aGameField_.end()) {
        const int32_t index = static_cast<int32_t>(it - aGameField_.begin());
        removeStones(std::vector<DeleteObject>{{index, BlockType::KEY}}, BlockType::KEY, true, true, -1, key);
    }
    BoosterManager::animationNotBooster = false;
    KeyFx::blokcsAnimamtion = {};
}

void Field::doActionEveryStep() {
    if (isChestnutKilledInThisStep_ || !movementLogic_) return;
    // Spreading waits for a field at rest, since neighbours are not settled while blocks move.
    // needDoAction_ records that the action is still owed.
    if (!movementLogic_->allMovedToDown() || !movementLogic_->allMovedToLeft()) {
        needDoAction_ = true;
        return;
    }
    std::vector<DeleteObject> candidates;
    for (int32_t i = begin_; i < end_; ++i)
        if (auto* mould = dynamic_cast<Mould*>(blockAt(i).get())) {
            auto more = mould->getBlocksForInfection();
            // Repeats are kept on purpose of weight: if one mould offers 12 and 14 and another 14
            // and 22, cell 14 is drawn with a chance of 2 in 4.
            candidates.insert(candidates.end(), more.begin(), more.end());
        }
    if (candidates.empty()) return;
    const auto& pick = candidates[GameRandom::gameplay().below(static_cast<uint32_t>(candidates.size()))];
    auto target = blockAt(pick.blocksIndex);
    if (!target) return;
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    becameChestnut_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::BLOCK_IS_BECAME_CHESTNUT, [weak](const GameEvent& e) {
            if (auto f = weak.lock()) f->onBecameChestnut(e);
        });
    target->changeByChestnut();
}

// Puts a new mould into the turned block's cell. The index is checked first because it is used to
// write into the field. The old block loses its touch listeners, so it cannot start a move, but
// lives on in the mould's userChange. The end-of-game check comes last, when the field already
// holds the mould.
void Field::onBecameChestnut(const GameEvent& event) {
    // Only the field listens for a turned stone, so its own listener is every listener.
    becameChestnut_.reset();
    auto old = Block::fromPayload(event.data);
    if (!old || old->index() < 0 || old->index() >= static_cast<int32_t>(aGameField_.size())) return;
    const int32_t index = old->index();
    auto mould = BlockFactory::create(nlohmann::json{{"type", BlockType::MOULD}}, index);
    if (!mould) return;
    aGameField_[static_cast<size_t>(index)] = mould;
    old->setY(old->y() + 1);
    old->removeTouchListeners();
    if (auto* m = dynamic_cast<Mould*>(mould.get())) m->userChange = old;
    mould->gotoXYasIndex();
    drawField();
    LevelCompleteSystem::handleGameEnd();
}

// Missing or non-numeric points count as 0, and nothing below 1 is shown. Without the deleting
// block there is no place to put the text, so the event is ignored.
void Field::onAddPointsToUser(const GameEvent& event) {
    const auto& data = event.data.data;
    const int32_t points = data->is_object() && data->contains("points") && data["points"].is_number()
                               ? static_cast<int32_t>(data["points"].get<double>())
                               : 0;
    const auto* ref = event.data.ref<std::shared_ptr<Block>>("deletingBlock");
    if (points < 1 || !ref || !*ref) return;
    const auto& block = *ref;
    const auto* coloured = dynamic_cast<const IActivatingByColor*>(block.get());
    const int32_t scale = std::max(1, Config::scaleFactor);
    // At scale 1 this is the cell's centre with no shift. At scale 2 the local x is 70 instead of
    // 35, and the global y drops by one DEFAULT_H_SIZE.
    const vexel::Point at = block->localToGlobal({CELL / 2 * scale, CELL / 2});
    setScoreText(at.x, at.y - Config::DEFAULT_H_SIZE * (scale - 1), points,
                 coloured ? coloured->color() : "");
}

void Field::setScoreText(double x, double y, int32_t points, const std::string& colour) {
    const int32_t scale = std::max(1, Config::scaleFactor);
    const double design = static_cast<double>(Config::DEFAULT_H_SIZE) * scale;
    // A stage taller than the scaled design height has its surplus taken off y; with 100 units to
    // spare the text sits 100 higher.
    if (Config::stageHeight > design) y -= Config::stageHeight - design;
    auto hud = IngameWindow::gameContainer();
    if (!hud) return;
    auto text = std::make_shared<FlyText>(colour, static_cast<uint32_t>(points), x, y);
    text->setName("score");
    hud->addChild(text);
}

// Events marked as an update are skipped, so the text appears only for the others. Absent
// coordinates are read as 0.
void Field::onEggEndRun(const GameEvent& event) {
    const auto& data = event.data.data;
    if (!data->is_object() ||
        (data->contains("update") && data["update"].is_boolean() && data["update"].get<bool>()))
        return;
    auto layer = IngameWindow::getAnimationLayer();
    if (!layer) return;
    const auto number = [&](const char* key) {
        return data->contains(key) && data[key].is_number() ? data[key].get<double>() : 0.0;
    };
    const double x = number("X"), y = number("Y");
    auto text = std::make_shared<FlyText>(StoneColor::GREY, static_cast<uint32_t>(Config::POINTS_FOR_EGG), x,
                                          y, true);
    text->setName("score");
    // Offsets the scale of the layer's parent: a text at 1 under a parent at 0.8 becomes 1.2.
    // Without a parent the text keeps its own scale.
    const double scale = text->scaleX() + 1 - (layer->parent() ? layer->parent()->scaleX() : 1);
    text->setScale(scale);
    layer->addChild(text);
}

}  // namespace nestora
