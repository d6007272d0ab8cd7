// What other parts of the game ask of the running field: the tutorial's masks, the returned
// pet, restarts, the shuffle's candidates, the golden levels' colour and a few queries.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/IPetLost.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gui/game/LilBird.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {

// Answers queries about the field's cells and runs the placing of a returned pet. The tutorial
// queries walk the window from extendedWindow, and most of them also leave their last block in
// activeBlock_. A pet request pauses the field and creates a bird that follows the pointer through
// a stage listener; a drop on an empty cell goes through placePet, which makes the nestling,
// cleans up with endPetPlacement and sends the response, after which the field starts again.
// savedBird_ marks that a placement is under way.
constexpr int32_t W = 9;
constexpr double CELL = 70;
const std::vector<std::string> CURSOR_COLOURS = {"RED", "BLUE", "YELLOW", "PINK", "GREEN"};

std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// Widens the visible range by one row on each side where the array has room. With 180 cells,
// begin_ 45 and end_ 126 give 36 to 135; with begin_ 0 the start stays at 0.
std::pair<int32_t, int32_t> Field::extendedWindow() const {
    const int32_t length = static_cast<int32_t>(aGameField_.size());
    const int32_t from = begin_ - W < 0 ? begin_ : begin_ - W;
    const int32_t to = end_ + W >= length ? end_ : end_ + W;
    return {from, to};
}

// Finds the count-th matching block, so 1 means the first, and returns its cell or its whole
// group. groupSize is looked at only when colours are given. Each member of a fitting group counts
// as a match of its own: a group of three uses up three counts. Too few matches give an unset
// result.
std::optional<std::vector<int32_t>> Field::returnBlockPos(
    const std::string& type, const std::optional<std::vector<std::string>>& colours, int32_t groupSize,
    int32_t count, bool toTheEnd) {
    auto [from, to] = extendedWindow();
    if (toTheEnd) to = static_cast<int32_t>(aGameField_.size());
    for (int32_t i = from; i < to; ++i) {
        auto b = blockAt(i);
        if (!b || b->type() != type) continue;
        if (colours) {
            const auto* coloured = dynamic_cast<const IActivatingByColor*>(b.get());
            if (!coloured || !coloured->isEqualByColors(*colours)) continue;
            if (groupSize > 1) {
                auto group = getListForRemove(b);
                if (!group || static_cast<int32_t>(group->size()) != groupSize) continue;
                if (--count != 0) continue;
                std::vector<int32_t> cells;
                for (const auto& d : *group) cells.push_back(d.blocksIndex);
                return cells;
            }
        }
        if (--count == 0) return std::vector<int32_t>{i};
    }
    return std::nullopt;
}

std::optional<std::vector<std::shared_ptr<Block>>> Field::getMaskBlockForTutorial(
    const std::string& type, const std::optional<std::vector<std::string>>& colours, int32_t groupSize,
    int32_t count) {
    if (aGameField_.empty()) return std::nullopt;
    auto cells = returnBlockPos(type, colours, groupSize, count);
    if (!cells) return std::nullopt;
    std::vector<std::shared_ptr<Block>> blocks;
    const auto [from, to] = extendedWindow();
    // Walking the window instead of the found cells puts the blocks in field order and drops group
    // members outside the window. activeBlock_ therefore becomes the one with the highest index.
    for (int32_t i = from; i < to; ++i)
        if (std::find(cells->begin(), cells->end(), i) != cells->end())
            if (auto b = blockAt(i)) blocks.push_back(b);
    activeBlock_ = blocks.empty() ? nullptr : blocks.back();
    return blocks;
}

// Rows are counted from the start of the array, not from begin_. For n = 2, cells 18 to 26 match
// by row, and 2, 11, 20 and so on by column, as far as the window reaches them.
std::vector<std::shared_ptr<Block>> Field::rowMaskBlockForTutorial(int32_t n, bool byRow) {
    std::vector<std::shared_ptr<Block>> blocks;
    const auto [from, to] = extendedWindow();
    for (int32_t i = from; i < to; ++i)
        if ((byRow ? i / W : i % W) == n)
            if (auto b = blockAt(i)) blocks.push_back(b);
    activeBlock_ = blocks.empty() ? nullptr : blocks.back();
    return blocks;
}

// Unlike the other mask queries, this one leaves activeBlock_ as it was.
std::vector<std::shared_ptr<Block>> Field::fullFieldMaskForTutorial() {
    std::vector<std::shared_ptr<Block>> blocks;
    const auto [from, to] = extendedWindow();
    for (int32_t i = from; i < to; ++i)
        if (auto b = blockAt(i)) blocks.push_back(b);
    return blocks;
}

// An index outside the window, or an empty cell, gives an empty list and clears activeBlock_.
std::vector<std::shared_ptr<Block>> Field::blockByIndex(int32_t i) {
    std::vector<std::shared_ptr<Block>> blocks;
    const auto [from, to] = extendedWindow();
    if (i >= from && i < to)
        if (auto b = blockAt(i)) blocks.push_back(b);
    activeBlock_ = blocks.empty() ? nullptr : blocks.back();
    return blocks;
}

void Field::onCanceledBooster() {
    start();
    LevelCompleteSystem::handleGameEnd();
}

// Does nothing on a field that is not paused, so a repeated call neither restarts it nor sends the
// event again.
void Field::continueOutCombinations() {
    if (!pause_) return;
    start();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(
        EngineEvents::OUT_OF_COMBINATIONS_BOOSTER_ACTIVATED);
}

bool Field::validShuffelIndex(int32_t i) const {
    auto b = blockAt(i);
    return b && (b->type() == BlockType::STONE || b->type() == BlockType::STONE_MANY_COLORS);
}

// Numbers the stones in field order before shuffling, so each record still tells its old place
// afterwards. contenerIndex is the cell in the array, while index is what the block itself
// reports.
std::vector<std::pair<nlohmann::json, std::shared_ptr<Block>>> Field::getRandomBlocks() {
    std::vector<std::pair<nlohmann::json, std::shared_ptr<Block>>> records;
    int32_t number = 0;
    for (int32_t i = begin_; i < end_; ++i) {
        if (!validShuffelIndex(i)) continue;
        auto b = blockAt(i);
        records.push_back({nlohmann::json{{"nomber", number++},
                                          {"contenerIndex", i},
                                          {"X", b->x()},
                                          {"Y", b->y()},
                                          {"index", b->index()}},
                           b});
    }
    std::shuffle(records.begin(), records.end(), GameRandom::gameplay());
    return records;
}

// Draws without regard to the current colour, so the same one can come up twice running.
// goldenMove paints the next touched stone with it.
void Field::updateCursorBlock() {
    curCursorBlockColor_ =
        CURSOR_COLOURS[GameRandom::gameplay().below(static_cast<uint32_t>(CURSOR_COLOURS.size()))];
}

std::shared_ptr<Block> Field::getAnyBlock() const {
    for (const auto& b : aGameField_)
        if (b) return b;
    return nullptr;
}

void Field::changeDebugId() {
    for (const auto& b : aGameField_) {
        if (!b) continue;
        if (Config::DEBUG_BLOCK)
            b->addDebugId();
        else
            b->removeDebugId();
    }
}

void Field::onReturnLostPetRequest(const GameEvent& event) {
    // A second request during a placement is ignored, otherwise the first bird would be lost from
    // savedBird_ and stay on the layer.
    if (savedBird_ || !Config::vexelStage) return;
    const auto& data = event.data.data;
    std::string name = data->is_object() && data->contains("petType") && data["petType"].is_string()
                           ? data["petType"].get<std::string>()
                           : GameUtils::getNestlingName();
    name = upper(name);
    savedBird_ = std::make_shared<LilBird>("BIRD_SMALL_" + name);
    savedBird_->setName(name);
    // The bird sits right under the pointer, so it must not catch the touches meant for what lies
    // below it.
    savedBird_->setTouchable(false);
    if (auto layer = IngameWindow::getAnimationLayer()) layer->addChild(savedBird_);
    // The pause keeps the release that drops the bird from also counting as a move in
    // touchHandler.
    pause_ = true;
    std::weak_ptr<Field> weak = std::static_pointer_cast<Field>(shared_from_this());
    petStageTouch_ = Config::vexelStage->addEventListener(vexel::EventType::Touch, [weak](vexel::Event& e) {
        if (auto field = weak.lock()) field->onPetTouch(e);
    });
}

void Field::onPetTouch(vexel::Event& event) {
    auto* touchEvent = dynamic_cast<vexel::TouchEvent*>(&event);
    if (!touchEvent || !savedBird_) return;
    for (const auto& touch : touchEvent->touches()) {
        if (touch.phase == vexel::TouchPhase::Moved || touch.phase == vexel::TouchPhase::Hover) {
            if (auto* parent = savedBird_->parent()) {
                const vexel::Point p = parent->globalToLocal({touch.globalX, touch.globalY});
                savedBird_->setPosition(p.x - LilBird::WIDTH / 2, p.y - LilBird::HEIGHT / 2);
            }
        } else if (touch.phase == vexel::TouchPhase::Ended && container_) {
            const vexel::Point p = container_->globalToLocal({touch.globalX, touch.globalY});
            // Truncated toward zero: a drop just left of the field still lands in column 0.
            const auto column = static_cast<int32_t>(std::trunc(p.x / CELL));
            const auto row = static_cast<int32_t>(std::trunc(p.y / CELL));
            // A drop at (150, 640) gives column 2 and row 9, so cell 83. An occupied cell or one
            // outside the visible range is passed over, and the bird stays with the pointer for
            // another try.
            const int32_t index = row * W + column;
            // A drop right of the last column would otherwise wrap into the next row.
            if (column < 0 || column >= W || index < begin_ || index >= end_ || blockAt(index)) continue;
            auto keep = std::static_pointer_cast<Field>(shared_from_this());
            placePet(index);
            start();
            return;
        }
    }
}

// The name is copied first because endPetPlacement disposes of the bird that holds it. A failure
// to build the nestling is logged and does not stop the steps after it.
void Field::placePet(int32_t index) {
    const std::string name = savedBird_ ? savedBird_->name() : std::string();
    try {
        auto nestling =
            BlockFactory::create(nlohmann::json{{"type", BlockType::NESTLING}, {"name", name}}, index);
        if (!nestling) throw std::runtime_error("no nestling was made");
        aGameField_[static_cast<size_t>(index)] = nestling;
        if (container_) container_->addChild(nestling);
        nestling->redraw();
        attachTouch(nestling);
    } catch (const std::exception& e) {
        Log::add("[ERROR] Field. {placePet}", e.what());
    }
    // The bird was paid for: the handshake completes whatever happened above.
    if (auto* pets = dynamic_cast<IPetLost*>(levelInfo_.get())) pets->returnEgg();
    endPetPlacement();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::RETURN_LOST_PET_RESPONSE, false,
                                                             nlohmann::json{{"index", index}});
}

void Field::endPetPlacement() {
    petStageTouch_.reset();
    if (!savedBird_) return;
    // Moving the pointer out empties savedBird_ before the bird is torn down, so anything that
    // runs meanwhile already sees the placement as over.
    auto bird = std::move(savedBird_);
    bird->removeFromParent();
    bird->destructor();
    bird->dispose();
}

}  // namespace nestora
