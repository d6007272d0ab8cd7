/*
 * Plays a short bounce in place of one field block. Construction hides the block, notes its
 * position and scale, registers the bounce under its cell in the shared `realBlocksBridges` list
 * and builds a copy of the block. Clip parts then arrive through `onNewElementAdded`, which puts
 * the copy into the cube part of the matching colour; from that moment `tickJelly` carries the
 * part's scale over to the hidden block on each frame. `close` plays the ending and leads to
 * `die`, and `die` runs `destructor`, which puts the block back and frees the cell's entry.
 */
#include "game/gui/game/boosters/BlockAnimated.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/blocks/BlockFactory.h"
#include "game/gameplay/data/BlockInfo.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/game/boosters/fx/BubbleFx1.h"
#include "game/gui/game/boosters/fx/BubbleSplash1.h"
#include "game/gui/vexel/VexelGuiEffects.h"
#include "game/mobile/Config.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"
#include "vexel/events/EventType.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

constexpr double CELL = Config::CELL_SIZE;

// Only forgets the pointers: the list does not own the bounces, so none of them is ended here.
void clearBridges() {
    BlockAnimated::realBlocksBridges.clear();
}
const vexel::TestReset resetsBridges{vexel::ResetStage::Services, &clearBridges};

// Upper case, because the result is appended to part names: a block coloured "red" gives "RED" and
// so "BLOCK_CUBE_RED". A block without a colour gives an empty string, which leaves "BLOCK_CUBE_"
// and matches none of the five cube parts.
std::string colourOf(const Block& block) {
    const auto* coloured = dynamic_cast<const IActivatingByColor*>(&block);
    return coloured ? GameUtils::upperCase(coloured->color()) : std::string();
}

}  // namespace

// A null block is refused here because the constructor reads its position and scale without a
// check. Callers must expect a null result.
std::shared_ptr<BlockAnimated> BlockAnimated::create(std::shared_ptr<Block> block) {
    if (!block) return nullptr;
    try {
        return std::make_shared<BlockAnimated>(std::move(block));
    } catch (const LayoutError& e) {
        Log::add("[BlockAnimated] " + std::string(e.what()));
        return nullptr;
    }
}

BlockAnimated::BlockAnimated(std::shared_ptr<Block> block)
    : ElementIngame("BLOCK_FX5", nullptr, true, false), block_(std::move(block)) {
    setName("BlockAnimated");
    if (auto field = Field::instance()) {
        auto& cells = field->aGameField();
        auto it = std::find(cells.begin(), cells.end(), block_);
        // A block that is not in the field list keeps `cell_` at -1 and is never registered.
        if (it != cells.end()) cell_ = static_cast<int32_t>(it - cells.begin());
    }
    if (cell_ >= 0) {
        // The list grows on demand: cell 40 on an empty list makes 41 entries, the other 40 null.
        if (realBlocksBridges.size() <= static_cast<size_t>(cell_))
            realBlocksBridges.resize(cell_ + 1, nullptr);
        // The older bounce must end before the position and scale are read below: its `destructor`
        // puts the block back at rest, and otherwise a half-wobbled scale would be noted as the
        // resting one.
        if (auto* older = realBlocksBridges[static_cast<size_t>(cell_)]) older->die();
        realBlocksBridges[static_cast<size_t>(cell_)] = this;
    }
    x0_ = block_->x();
    y0_ = block_->y();
    scaleX0_ = block_->scaleX();
    scaleY0_ = block_->scaleY();
    block_->setVisible(false);
    // The copy is silent: cell 0, no touch handler, no news of a new block.
    blockClone_ = BlockFactory::create(BlockInfo::createFromBlock(*block_), 0, false);
    if (blockClone_) {
        blockClone_->setPivotX(CELL / 2);
        blockClone_->setPivotY(CELL / 2);
        blockClone_->redraw();
    }
    SpritesUtils::setTouchableRecursive(this, false);
    show(
        KEY_PAUSE, [this] { startComplete(); }, "start");
    // Ticks run from the start but do nothing until the cube part has been found.
    jellyTicks_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { tickJelly(); });
}

BlockAnimated::~BlockAnimated() = default;

// The effect is given an empty group instead of the cube part, so the wobble can be multiplied
// with the scale the clip itself plays. The guard keeps a late start callback from reviving the
// wobble after `close`.
void BlockAnimated::startComplete() {
    if (closing_ || jellyScaleHolder_) return;
    jellyScaleHolder_ = std::make_shared<vexel::DisplayGroup>();
    // A low-end device registers nothing and the holder keeps scale 1.
    VexelGuiEffects::instance().addDialog(this, {jellyScaleHolder_}, VexelGuiEffects::JELLY_EFFECT);
}

void BlockAnimated::tickJelly() {
    if (!mirrorSprite_ || !block_) return;
    const double holderX = jellyScaleHolder_ ? jellyScaleHolder_->scaleX() : 1;
    const double holderY = jellyScaleHolder_ ? jellyScaleHolder_->scaleY() : 1;
    const double sx = mirrorSprite_->scaleX() * holderX;
    const double sy = mirrorSprite_->scaleY() * holderY;
    block_->setScaleX(sx);
    block_->setScaleY(sy);
    // Half of the growth is taken off the position so the block swells around its centre. With a
    // cell of 70 and a resting scale of 1, scale 1.5 gives 35 and a shift of 17 to the left; scale
    // 0.5 gives -35, which the shift rounds down to -18, so the block moves 18 to the right.
    // Working from the noted position keeps the rounding from adding up over frames.
    const int32_t hx = static_cast<int32_t>(std::trunc((sx - scaleX0_) * CELL)) >> 1;
    const int32_t hy = static_cast<int32_t>(std::trunc((sy - scaleY0_) * CELL)) >> 1;
    block_->setPosition(x0_ - hx, y0_ - hy);
}

// The block's centre goes through stage coordinates because block and layer have different
// parents. The bounce must already be owned by a shared pointer, so this cannot be done from the
// constructor.
void BlockAnimated::showOnField() {
    auto layer = IngameWindow::getAnimationLayer();
    if (!layer || !block_) return;
    const vexel::Point onStage = block_->localToGlobal({CELL / 2, CELL / 2});
    const vexel::Point local = layer->globalToLocal(onStage);
    setPosition(local.x, local.y);
    setScale(1);
    layer->addChildAt(shared_from_this(), 0);
    setTouchable(false);
}

void BlockAnimated::onNewElementAdded(const std::string& partName) {
    auto holder = part(partName);
    if (!holder || holder->numChildren() == 0) return;
    auto object = holder->object();
    // One flag serves both parts: the first to arrive is shifted, and later arrivals are left
    // alone. The part then falls through to the movie start at the end.
    if (!nudged_ && (partName == "BLOCK_SPLASH1" || partName == "BUBBLE_LIGHT1")) {
        nudged_ = true;
        object->setPosition(object->x() + 1, object->y() + 2);
        object->setHeight(object->height() + 2);
    }
    if (cubeNames_.empty()) {
        for (const char* c : {"YELLOW", "BLUE", "GREEN", "PINK", "RED"})
            cubeNames_.push_back(std::string("BLOCK_CUBE_") + c);
        chosenCube_ = "BLOCK_CUBE_" + (block_ ? colourOf(*block_) : std::string());
    }
    if (std::find(cubeNames_.begin(), cubeNames_.end(), partName) != cubeNames_.end()) {
        const bool chosen = partName == chosenCube_;
        // The copy is placed once. Storing the part in `mirrorSprite_` is what lets `tickJelly`
        // begin, and the cube already drawn in the part is removed to make room.
        if (chosen && blockClone_ && !blockClone_->parent()) {
            mirrorSprite_ = holder;
            holder->removeChildren(0, -1, true);
            blockClone_->setPosition(0, 0);
            holder->addChild(blockClone_);
        }
        holder->setVisible(chosen);
        if (holder->numChildren() > 0) holder->getChildAt(0)->setVisible(chosen);
        return;
    }
    // Matches by prefix, so a name with a suffix counts too. While one splash is held further ones
    // are ignored; a failed cast leaves the slot empty for the next part.
    if (partName.rfind("BUBBLE_SPLASH1", 0) == 0) {
        if (underBlockSplash_) return;
        if ((underBlockSplash_ = std::dynamic_pointer_cast<BubbleSplash1>(object))) {
            splashPart_ = holder;
            underBlockSplash_->createAnimation();
            underBlockSplash_->setScale(1.6);
            underBlockSplash_->setPosition(0, 0);
        }
        return;
    }
    if (partName.rfind("BUBBLE_FX7", 0) == 0 || partName.rfind("BUBBLE_FX1", 0) == 0) {
        if (auto balls = std::dynamic_pointer_cast<BubbleFx1>(object)) {
            balls->init(block_ ? colourOf(*block_) : std::string());
            balls->setSelfAnimated(true);
            balls->setPosition(0, 0);
        }
        return;
    }
    auto movie = std::dynamic_pointer_cast<vexel::FrameClip>(object);
    // Clips of one frame have nothing to play. The list keeps a clip from entering the animator
    // twice and tells `destructor` which ones to take out.
    if (movie && movie->visible() && movie->numFrames() > 1 &&
        std::find(started_.begin(), started_.end(), movie) == started_.end()) {
        started_.push_back(movie);
        vexel::Animator::shared().add(movie);
        movie->play();
    }
}

void BlockAnimated::onItemRemovedOnSmartClean(const std::string& partName) {
    if (partName == "BUBBLE_SPLASH1") releaseSplash();
}

// The effect is unregistered before its holder is disposed, so it has no dead group to scale. Runs
// from `close` and again from `destructor`, where the holder is already gone.
void BlockAnimated::stopJelly() {
    VexelGuiEffects::instance().removeDialog(this);
    if (jellyScaleHolder_) jellyScaleHolder_->dispose();
    jellyScaleHolder_.reset();
}

void BlockAnimated::close() {
    if (closing_ || isDestroyed()) return;
    // Set before the wobble stops, so `startComplete` cannot begin a new one during the closing
    // segment.
    closing_ = true;
    stopJelly();
    show(
        KEY_FINISH, [this] { die(); }, "cancel");
}

void BlockAnimated::die() {
    if (isDestroyed()) return;
    // Leaving the parent may drop the last reference; the pin keeps the object alive until this
    // method returns.
    auto pin = shared_from_this();
    destructor();
    removeFromParent(true);
}

void BlockAnimated::releaseSplash() {
    if (underBlockSplash_) underBlockSplash_->destroy();
    underBlockSplash_.reset();
    if (splashPart_) splashPart_->removeFromParent(true);
    splashPart_.reset();
}

void BlockAnimated::destructor() {
    if (isDestroyed()) return;
    for (const auto& movie : started_) {
        movie->stop();
        vexel::Animator::shared().remove(movie.get());
    }
    started_.clear();
    // `clearBridges` may have emptied the list, and the entry may belong to another bounce, so
    // both are checked before it is cleared.
    if (cell_ >= 0 && static_cast<size_t>(cell_) < realBlocksBridges.size() &&
        realBlocksBridges[static_cast<size_t>(cell_)] == this)
        realBlocksBridges[static_cast<size_t>(cell_)] = nullptr;
    if (auto mirror = std::dynamic_pointer_cast<vexel::DisplayGroup>(mirrorSprite_)) {
        // The part is emptied first, so the copy inside it is let go separately through
        // `blockClone_` below.
        mirror->removeChildren(0, -1, false);
        mirror->removeFromParent(true);
    }
    mirrorSprite_.reset();
    if (block_) {
        block_->setPosition(x0_, y0_);
        block_->setScaleX(scaleX0_);
        block_->setScaleY(scaleY0_);
        block_->setVisible(true);
    }
    block_.reset();
    if (blockClone_) blockClone_->removeFromParent(true);
    blockClone_.reset();
    stopJelly();
    releaseSplash();
    jellyTicks_.reset();
    ElementIngame::destructor();
}

}  // namespace nestora
