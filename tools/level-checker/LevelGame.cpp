#include "tools/level-checker/LevelGame.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "game/config/BlockType.h"
#include "game/config/LevelType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/IGetPercent.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/KinetPhysicsField.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/Stone.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/gameplay/score/RemovalScore.h"
#include "game/mobile/Config.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"
#include "vexel/display/Stage.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora::levelcheck {

namespace {

// Where the level screen puts the field on the client's default window.
constexpr double FIELD_X = 69;
constexpr double FIELD_Y = 197;
constexpr int32_t WINDOW_CELLS = 81;
const std::vector<std::string> PALETTE = {"RED", "BLUE", "PINK", "YELLOW", "GREEN"};
// The block container's cell size in pixels (the golden physics works in the same units).
constexpr double CELL = 70;

bool isNestling(const std::shared_ptr<Block>& block) {
    return block && GameUtils::typeIsNestling(block->realType());
}

// The "addPoints" table of a group: colour to multiplier to count, as the field reports it.
nlohmann::json colourTable(const Field& field, const std::vector<int32_t>& group) {
    nlohmann::json colours = nlohmann::json::object();
    for (int32_t cell : group) {
        auto block = field.blockAt(cell);
        const auto* stone = dynamic_cast<const Stone*>(block.get());
        if (!stone) continue;
        auto& slot = colours[stone->color()][std::to_string(stone->multiply())];
        slot = slot.is_number() ? slot.get<int32_t>() + 1 : 1;
    }
    return colours;
}

int32_t nestlingsAboveGroup(const Field& field, const std::vector<int32_t>& group) {
    std::set<int32_t> seen;
    for (int32_t cell : group)
        for (int32_t up = cell - 9; up >= field.begin(); up -= 9)
            if (isNestling(field.blockAt(up))) seen.insert(up);
    return static_cast<int32_t>(seen.size());
}

bool isActiveRuby(const std::shared_ptr<Block>& block) {
    if (!block || block->realType() != BlockType::RUBY) return false;
    const auto* a = dynamic_cast<const IActivating*>(block.get());
    return a && a->isActive();
}

// A plain stone a golden tap can recolour (no overlay state on it).
const Stone* plainStone(const std::shared_ptr<Block>& block) {
    if (!block || block->type() != BlockType::STONE) return nullptr;
    return dynamic_cast<const Stone*>(block.get());
}

// The cells of the window a golden tap on `cell` removes: the tapped stone takes the cursor's
// colour and goes with the stones of that colour it then touches (none when it touches none).
std::vector<int32_t> goldenGroup(const Field& field, int32_t cell, int32_t from, int32_t to) {
    const std::string& colour = field.curCursorBlockColor();
    std::vector<int32_t> group{cell};
    std::set<int32_t> seen{cell};
    for (size_t i = 0; i < group.size(); ++i) {
        const int32_t c = group[i];
        const int32_t col = (c - from) % 9;
        for (int32_t n : {c - 9, c + 9, col > 0 ? c - 1 : -1, col < 8 ? c + 1 : -1}) {
            if (n < from || n >= to || seen.count(n)) continue;
            const auto* stone = plainStone(field.blockAt(n));
            if (!stone || stone->color() != colour) continue;
            seen.insert(n);
            group.push_back(n);
        }
    }
    if (group.size() < 2) group.clear();
    std::sort(group.begin(), group.end());
    return group;
}

// Cells of a group below the frog and within its reach sideways: what clears its way down.
int32_t cellsInFrogWay(const Field& field, const std::vector<int32_t>& group) {
    if (!field.kinetField || !field.kinetField->jaba()) return 0;
    const b2Vec2 at = field.kinetField->jaba()->GetPosition();
    const double frogX = at.x * KinetPhysicsField::PIXELS_PER_METRE;
    const double frogY = at.y * KinetPhysicsField::PIXELS_PER_METRE;
    int32_t n = 0;
    for (int32_t cell : group) {
        auto block = field.blockAt(cell);
        if (!block) continue;
        const double x = block->x() + CELL / 2, y = block->y() + CELL / 2;
        if (y > frogY && std::abs(x - frogX) < KinetPhysicsField::JABA_RADIUS + CELL / 2) ++n;
    }
    return n;
}

void touch(const std::shared_ptr<Field>& field, const std::shared_ptr<Block>& block,
           vexel::TouchPhase phase) {
    vexel::Touch t;
    t.phase = phase;
    t.target = block;
    vexel::TouchEvent event({t});
    field->touchHandler(block, event);
}

}  // namespace

LevelGame::LevelGame(const nlohmann::json& record, uint64_t seed, int32_t smart) {
    vexel::resetEverything();
    vexel::setClock(std::make_shared<vexel::VirtualClock>());
    vexel::FrameLoop::resetInstance();
    Config::isMobile = true;
    stage_ = std::make_shared<vexel::Stage>(768, 1024);
    Config::vexelStage = stage_;
    EnterFramePlayer::init();
    auto stage = stage_;
    frameHandler_ =
        vexel::FrameLoop::instance().addFrameHandler([stage](double dt) { stage->advanceTime(dt); });

    level_ = LevelInfo::create(record);
    if (!level_)
        throw std::runtime_error("the game makes no level of the type " + record.value("type", "\"\""));
    GameUtils::rndColor = PALETTE;
    Config::UNIQUE_BLOCK_CHANCE = smart;
    GameRandom::setRunSeed(seed);
    GameRandom::startLevel(level_->level);

    auto& bus = VexelGlobalEventDispatcher::instance();
    // The level screen's part: each removal the field reports becomes the level's points.
    listeners_.push_back(bus.addEventListener(EngineEvents::ADD_POINTS, [](const GameEvent& e) {
        vexel::Payload scored = e.data;
        scored.data = nlohmann::json{{"points", RemovalScore::of(e.data.data).points},
                                     {"blocksCount", e.data.data->value("blocksCount", 0)},
                                     {"blocks", e.data.data->value("blocks", nlohmann::json::array())}};
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ADD_POINTS_TO_USER, false,
                                                                 scored);
    }));
    listeners_.push_back(bus.addEventListener(EngineEvents::LOOSE_GAME_END, [this](const GameEvent& e) {
        const auto& d = e.data.data;
        const bool checkWin = d->is_object() && d->value("needCheckWin", false);
        finish(d->is_object() ? d->value("reason", std::string("ended")) : std::string("ended"), checkWin);
    }));

    field_ = Field::create();
    holder_ = std::make_shared<vexel::DisplayGroup>();
    holder_->setPosition(FIELD_X, FIELD_Y);
    stage_->addChild(holder_);
    field_->init(level_);
    holder_->addChild(field_);
    holder_->addChild(field_->container());
    auto layer = std::make_shared<vexel::DisplayGroup>();
    holder_->addChild(layer);
    IngameWindow::setAnimationLayer(layer);
    field_->drawField();
    field_->start();
    settle();
}

LevelGame::~LevelGame() {
    listeners_.clear();
    frameHandler_.reset();
    if (field_ && Field::instance() == field_) field_->destroy();
    field_.reset();
    if (level_) level_->destroy();
    level_.reset();
    holder_.reset();
    stage_.reset();
    vexel::resetEverything();
}

std::vector<MoveOption> LevelGame::options() const {
    if (over()) return {};
    return level_->type == LevelType::GOLDEN ? goldenOptions() : groupOptions();
}

std::vector<MoveOption> LevelGame::groupOptions() const {
    std::vector<MoveOption> out;
    std::set<std::vector<int32_t>> seen;
    const int32_t last = std::min(field_->end(), field_->begin() + WINDOW_CELLS);
    for (int32_t cell = field_->begin(); cell < last; ++cell) {
        auto block = field_->blockAt(cell);
        if (!block) continue;
        std::vector<int32_t> group;
        if (isActiveRuby(block)) {
            // A lit lotus goes by itself when tapped.
            group = {cell};
        } else {
            auto found = field_->getListForRemove(block);
            if (!found || found->empty()) continue;
            for (const auto& entry : *found) group.push_back(entry.blocksIndex);
            std::sort(group.begin(), group.end());
        }
        if (!seen.insert(group).second) continue;
        MoveOption option;
        option.cell = cell;
        option.tap = {(cell - field_->begin()) % 9, (cell - field_->begin()) / 9};
        option.points = RemovalScore::of({{"colors", colourTable(*field_, group)}}).points;
        option.nestlingsAbove = nestlingsAboveGroup(*field_, group);
        option.group = std::move(group);
        out.push_back(std::move(option));
    }
    return out;
}

std::vector<MoveOption> LevelGame::goldenOptions() const {
    std::vector<MoveOption> out;
    const int32_t from = field_->begin();
    const int32_t last = std::min(field_->end(), from + WINDOW_CELLS);
    for (int32_t cell = from; cell < last; ++cell) {
        if (!plainStone(field_->blockAt(cell))) continue;
        auto group = goldenGroup(*field_, cell, from, last);
        if (group.empty()) continue;
        MoveOption option;
        option.cell = cell;
        option.tap = {(cell - from) % 9, (cell - from) / 9};
        const auto size = static_cast<int32_t>(group.size());
        option.points =
            RemovalScore::of({{"colors", {{field_->curCursorBlockColor(), {{"1", size}}}}}}).points;
        option.frogWay = cellsInFrogWay(*field_, group);
        option.group = std::move(group);
        out.push_back(std::move(option));
    }
    if (!out.empty()) return out;
    // No stone of the cursor's colour touches another: a tap only recolours its stone and
    // draws the next colour, which helps only while two stones are left to meet.
    int32_t stones = 0;
    for (int32_t cell = from; cell < last; ++cell) stones += plainStone(field_->blockAt(cell)) ? 1 : 0;
    if (stones < 2) return out;
    for (int32_t cell = from; cell < last; ++cell)
        if (plainStone(field_->blockAt(cell))) {
            MoveOption option;
            option.cell = cell;
            option.tap = {(cell - from) % 9, (cell - from) / 9};
            option.group = {cell};
            out.push_back(std::move(option));
        }
    return out;
}

void LevelGame::play(const MoveOption& option) {
    if (over()) return;
    auto block = field_->blockAt(option.cell);
    if (!block) throw std::logic_error("no block in the tapped cell");
    taps_.push_back(option.tap);
    ++moves_;
    idleTaps_ = level_->type == LevelType::GOLDEN && option.group.size() < 2 ? idleTaps_ + 1 : 0;
    touch(field_, block, vexel::TouchPhase::Began);
    touch(field_, block, vexel::TouchPhase::Ended);
    settle();
    if (!over() && moves_ >= MAX_MOVES) finish("too many moves", false);
    if (!over() && idleTaps_ >= MAX_IDLE_TAPS) finish("only recolouring taps left", false);
}

void LevelGame::frame() {
    vexel::FrameLoop::instance().stepFrame();
}

void LevelGame::runUntilSettled() {
    for (int32_t n = 0; n < MAX_SETTLE_FRAMES && !over(); ++n) {
        frame();
        if (field_->isSettled()) {
            // The end decision and the move's count run on the frames after the last fall.
            frame();
            if (field_->isSettled()) break;
        }
    }
}

void LevelGame::settle() {
    runUntilSettled();
    // Rising rows bring new groups in time: wait for them as a player would.
    if (level_->isAddingRowsByInterval() && !over() && field_->isSettled() && options().empty()) {
        for (int32_t n = 0; n < MAX_SETTLE_FRAMES && !over() && options().empty(); ++n) frame();
        runUntilSettled();
    }
    if (over()) return;
    if (!field_->isSettled()) {
        finish("the field did not settle", false);
    } else if (options().empty()) {
        finish("no group left and no end", false);
    }
}

void LevelGame::finish(const std::string& reason, bool checkWin) {
    if (over()) return;
    end_ = reason;
    // As the level screen does at the end: the saved nestlings' points join the score before
    // the stars and the win are asked.
    level_->realPoints =
        RemovalScore::saturatedSum(int64_t{level_->realPoints} - level_->minusForOutCombination,
                                   int64_t{level_->eggsSaveCount()} * Config::POINTS_FOR_EGG);
    level_->minusForOutCombination = level_->eggsSaveCount() * Config::POINTS_FOR_EGG;
    won_ = checkWin && level_->isWin();
    goalMet_ = checkWin && goalReached();
    field_->stop();
}

bool LevelGame::goalReached() const {
    // The rule object's own win test with the score's part of it met: the goal alone.
    const int32_t points = level_->realPoints;
    level_->realPoints = INT32_MAX;
    const bool reached = level_->isWin();
    level_->realPoints = points;
    return reached;
}

GameResult LevelGame::result() const {
    GameResult r;
    r.won = won_;
    r.goalMet = goalMet_;
    r.saved = level_->eggsSaveCount();
    // A game cut short by the checker has not had its nestlings folded in yet.
    r.score = level_->realPoints + (over() ? 0 : r.saved * Config::POINTS_FOR_EGG) -
              (over() ? 0 : level_->minusForOutCombination);
    r.stars = won_ ? level_->getStarsCount() : 0;
    r.moves = moves_;
    r.end = end_;
    r.taps = taps_;
    if (const auto* goal = dynamic_cast<const IGetPercent*>(level_.get())) r.percent = goal->percent();
    return r;
}

}  // namespace nestora::levelcheck
