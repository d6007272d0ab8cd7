/*
 * Runs a paint pot from press to break. Clicks go to PaintAlgorithm, which holds the drag, while
 * setActive swaps the resting and pressed glass. breakGlass plays the removal clip, and onFinish
 * then puts a stone in the paint's cell unless the paint was lost. The paint is destructed in both
 * cases.
 */
#include "game/gameplay/blocks/Paint.h"

#include "game/AssetLib.h"
#include "game/config/AmuletType.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/figures/UserAmuletes.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/algorithms/Clicking/PaintAlgorithm.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
// An absent or non-text colour gives an empty string, which is then appended to the clip names as
// it is.
std::string colourOf(const nlohmann::json& record) {
    if (record.is_object())
        if (auto it = record.find("color"); it != record.end() && it->is_string())
            return it->get<std::string>();
    return "";
}
}  // namespace

Paint::Paint(const nlohmann::json& record) : color_(colourOf(record)) {
    Block::setType(BlockType::PAINT);
    setDeletingAvailable(std::vector<std::string>{Field::LOST});
    useUsualStrategies();
    clicking_ = std::make_unique<PaintAlgorithm>(*this);
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    const int json = AnimationType::FROM_JSON;
    deleteAnimation = clipSlot(GameElementCreater::BLOCK_GLASS_DESTROY_ + color_, json, 35, 38, false);
    staticAnimation = clipSlot(GameElementCreater::BLOCK_GLASS_ + color_, json, 35, 38, true);
    otherGlass_ = clipSlot(GameElementCreater::BLOCK_GLASS_ACTIVE_ + color_, json, 35, 38, true);
    redraw();
}

void Paint::setActive(bool on) {
    // Asking for the present state does nothing; this matters because the swap below would
    // otherwise show the wrong glass.
    if (on == isActive_ || !clicking_) return;
    clicking_->updateDirection(on);
    isActive_ = on;
    // staticAnimation holds the glass on show and otherGlass_ the hidden one, so after the swap
    // the clip to stop is in otherGlass_.
    std::swap(staticAnimation, otherGlass_);
    if (otherGlass_) otherGlass_->stop();
    redraw();
}

bool Paint::click() {
    if (!clicking_) return false;
    clicking_->execute(index());
    return true;
}

void Paint::breakGlass() {
    // Marked before the clip starts, so the field already counts as moving when it plays.
    markInFlight(true);
    playAnimationByType(AnimationType::DELETE);
}

vexel::DisplayNode* Paint::hitTest(vexel::Point local) {
    return Block::hitTest(local) ? this : nullptr;
}

void Paint::simpleGraphics() {
    drawSquare(0x333333);
}

void Paint::fineGraphics() {
    addChild(AssetLib::getPaint(color_));
}

void Paint::onFinish() {
    // becomeStone replaces the field's pointer to this paint, so a local owner is needed until
    // Block::onFinish returns.
    auto keep = self();
    // Runs before destructor, while the colour and index can still be read from an intact paint.
    if (!lostBlock) becomeStone();
    destructor();
    Block::onFinish();
}

void Paint::becomeStone() {
    // The paint stops taking touches and leaves the screen before the field check, so this happens
    // even when there is no field.
    setTouchable(false);
    removeTouchListeners();
    removeFromParent(true);
    auto field = Field::instance();
    if (!field) return;
    const int32_t multiply = UserAmuletes::ownsAmulet(AmuletType::PROSPERITY) ? 3 : 2;
    auto stone = BlockFactory::create(
        nlohmann::json{{"type", BlockType::STONE}, {"color", color_}, {"multiply", multiply}}, index());
    if (!stone) return;
    // The cell is overwritten only while it still holds this paint, so a block that has since
    // taken the place is not replaced.
    if (field->blockAt(index()).get() == this) field->aGameField()[static_cast<size_t>(index())] = stone;
    stone->gotoXYasIndex();
    stone->redraw();
    // The paint's listeners were removed above and do not pass to the stone, which needs its own.
    field->attachTouch(stone);
    if (field->container()) field->container()->addChildAt(stone, 0);
    field->sortBlocks();
}

Paint::~Paint() = default;

void Paint::destructor() {
    if (destroyed) return;
    // The algorithm was built with a reference to this paint, so it is released first, before the
    // clips and the base state; click and setActive then see an empty pointer and do nothing.
    clicking_.reset();
    if (otherGlass_) otherGlass_->destructor();
    otherGlass_.reset();
    Block::destructor();
}

}  // namespace nestora
