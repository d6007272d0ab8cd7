/*
 * Follows the share of cleared blocks in a level with a bar, a percent text and a target marker.
 * onShown() places the marker, creates the fill and catches up with blocks cleared so far. After
 * that each block-count event goes to onCleared(), which moves the fill, rewrites the text and
 * announces when the target is crossed in either direction. The fill is a NumberAnimated working
 * on this dialog's own pieces, so it has to be rebuilt from their first positions when the count
 * goes back.
 */
#include "game/gui/dialogs/elements/ProcentBarBlock.h"

#include <algorithm>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/levels/GreenLevel.h"
#include "game/figures/levels/IGetPercent.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/IngameProgress.h"

namespace nestora {

namespace {
constexpr const char* PIECES[3] = {"BAR_LEFT", "BAR_CENTER", "BAR_RIGHT"};
constexpr double MARKER_NUDGE = 3;

std::shared_ptr<LevelInfo> level() {
    auto field = Field::instance();
    return field ? field->levelInfo() : nullptr;
}

int32_t clearedBlocks(const LevelInfo* l) {
    auto green = dynamic_cast<const GreenLevel*>(l);
    return green ? green->blocksDeleteCount : 0;
}
}  // namespace

ProcentBarBlock::ProcentBarBlock()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    // Subscribed before the show starts; events that come early update the text and the target
    // state while fill_ is still null.
    cleared_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_BLOCK_DELETE_COUNT, [this](const GameEvent& e) { onCleared(e); });
    show(KEY_FINISH, [this] { onShown(); });
}

void ProcentBarBlock::onNewElementAdded(const std::string& partName) {
    if (partName == TEXT_PART)
        TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_PART, "", "0%",
                                   TextDialogCreater::SET_THIS);
}

void ProcentBarBlock::onShown() {
    // A second pass would record pieces already moved by the fill and count the cleared blocks
    // twice.
    if (shown_) return;
    shown_ = true;
    // Must run before makeFill(), whose NumberAnimated moves the centre and right pieces.
    for (int i = 0; i < 3; ++i)
        if (auto piece = part(PIECES[i])) pieceX_[static_cast<size_t>(i)] = piece->x();
    auto l = level();
    const auto* goal = dynamic_cast<const IGetPercent*>(l.get());
    const int32_t target = goal ? goal->blocksPercent() : 0;
    if (auto marker = part(MARKER_PART)) {
        // The label prints the level's own number; the clamp below affects just the marker's
        // place.
        if (auto progress = std::dynamic_pointer_cast<IngameProgress>(marker->object()))
            progress->setTextProgress(std::to_string(target));
        auto bar = part(BAR_PART);
        const double barWidth = bar ? bar->width() : 0;
        // The share comes from level data: a marker outside 0..100 % would stand off the bar.
        const double share = std::clamp(target, 0, 100);
        // For an element 200 wide, a bar of 150 and a target of 60, the marker stands at -100 + 90
        // - 3 = -13.
        marker->setX(-width() / 2 + share * (barWidth / 100) - MARKER_NUDGE);
    }
    makeFill();
    if (const int32_t done = clearedBlocks(l.get()); done > 0 && fill_) fill_->setScore(done);
}

void ProcentBarBlock::makeFill() {
    auto l = level();
    // With no middle and lowest thresholds the whole bar is one segment: 75 blocks on a 150 px bar
    // give 2 px per block.
    fill_ =
        std::make_unique<NumberAnimated>(dialog(), BAR_PART, NumberAnimated::CPINK, l ? l->blockCount() : 0);
}

void ProcentBarBlock::onCleared(const GameEvent& event) {
    auto l = level();
    const auto* goal = dynamic_cast<const IGetPercent*>(l.get());
    if (!goal) return;
    const auto& data = event.data.data;
    if (fill_) {
        // An "update" event means the count was set anew, so the pieces go back to their saved
        // places and a fresh fill takes the whole count at once. Any other event stands for one
        // more block.
        if (data->is_object() && data->contains("update")) {
            for (int i = 0; i < 3; ++i)
                if (auto piece = part(PIECES[i])) piece->setX(pieceX_[static_cast<size_t>(i)]);
            makeFill();
            fill_->setScore(clearedBlocks(l.get()));
        } else {
            fill_->setScore(1);
        }
    }
    // Rounded down, so 59.9 % shows as 59% and does not yet reach a target of 60.
    const auto percent = static_cast<int64_t>(std::floor(goal->percent()));
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_PART, "", std::to_string(percent) + "%",
                               TextDialogCreater::SET_THIS);
    auto& bus = VexelGlobalEventDispatcher::instance();
    // targetReached_ remembers the last state announced, so listeners hear of a crossing once and
    // not on each block.
    if (!targetReached_ && percent >= goal->blocksPercent()) {
        targetReached_ = true;
        bus.dispatchEventWith(EngineEvents::COMPLITE_TARGET, false,
                              vexel::Payload(nlohmann::json{{"type", "pracent"}, {"value", true}}));
    } else if (targetReached_ && percent < goal->blocksPercent()) {
        targetReached_ = false;
        bus.dispatchEventWith(EngineEvents::COMPLITE_TARGET, false,
                              vexel::Payload(nlohmann::json{{"type", "pracent"}, {"value", false}}));
    }
}

void ProcentBarBlock::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // The subscription goes first, so no event can reach the fill after it is released.
    cleared_.reset();
    fill_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
