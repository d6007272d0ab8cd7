/*
 * Blinks colour masks over a group of stones when a highlight event arrives and removes them on
 * the opposite event. All state is static: init subscribes, onHighlight fills the block and tween
 * lists, and onUnhighlight empties both. destroy has to run before the level's blocks go, since it
 * also takes masks off those still hinted.
 */
#include "game/gameplay/GameHint.h"

#include "game/AssetLib.h"
#include "game/config/BlockType.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "vexel/animation/Animator.h"
#include "vexel/animation/Tween.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsGameHint{vexel::ResetStage::Services, &GameHint::resetForTests};
constexpr double BLINK_MS = 1000;
}  // namespace

void GameHint::init() {
    auto& bus = VexelGlobalEventDispatcher::instance();
    blocks_.clear();
    tweens_.clear();
    highlight_ =
        bus.addEventListener(EngineEvents::HIGHLIGHT_BLOCKS, [](const GameEvent& e) { onHighlight(e); });
    unhighlight_ =
        bus.addEventListener(EngineEvents::UNHIGHLIGHT_BLOCKS, [](const GameEvent&) { onUnhighlight(); });
}

void GameHint::destroy() {
    // Unsubscribed first, so no new highlight can arrive during the cleanup.
    highlight_.reset();
    unhighlight_.reset();
    if (!blocks_.empty()) onUnhighlight();
    blocks_.clear();
    tweens_.clear();
}

// Only forgets the lists; unlike destroy, it leaves the masks and the animator alone.
void GameHint::resetForTests() {
    highlight_.reset();
    unhighlight_.reset();
    blocks_.clear();
    tweens_.clear();
}

void GameHint::onHighlight(const GameEvent& event) {
    const auto* list = event.data.ref<std::vector<std::shared_ptr<Block>>>("blocks");
    // Copied because the list belongs to the event; a missing list counts as an empty group.
    blocks_ = list ? *list : std::vector<std::shared_ptr<Block>>{};
    std::erase_if(blocks_, [](const std::shared_ptr<Block>& b) { return !b; });
    std::vector<std::shared_ptr<Block>> eggs;
    for (const auto& block : blocks_) {
        const std::string type = block->type();
        if (type == BlockType::EGG) {
            eggs.push_back(block);
            continue;
        }
        if (type != BlockType::STONE && type != BlockType::STONE_MANY_COLORS) continue;
        auto mask = block->getChildByName(Block::_MASK_NAME);
        if (!mask) {
            const auto* coloured = dynamic_cast<const IActivatingByColor*>(block.get());
            // The fallback makes this a temporary vector, which the const reference keeps alive to
            // the end of the block.
            const auto& colours = coloured ? coloured->colors() : std::vector<std::string>{};
            mask = AssetLib::getMaskForHint(colours.empty() ? std::string() : colours[0],
                                            colours.size() > 1 ? colours[1] : std::string());
            mask->setName(Block::_MASK_NAME);
            block->addChild(mask);
        }
        // A reused mask may come from the pointer hint at half alpha or from an unfinished blink,
        // so each blink starts from full.
        mask->setAlpha(1);
        auto blink = vexel::Animator::shared().tween(mask, BLINK_MS, vexel::Transition::EaseOutExpo);
        blink->fadeTo(0).setRepeatCount(0).setReverse(true);
        tweens_.push_back(blink);
    }
    std::erase_if(blocks_, [&](const std::shared_ptr<Block>& b) {
        return std::find(eggs.begin(), eggs.end(), b) != eggs.end();
    });
}

void GameHint::onUnhighlight() {
    for (size_t k = 0; k < blocks_.size(); ++k) {
        // The tween goes before its mask, so the animator no longer drives a removed object.
        if (k < tweens_.size() && tweens_[k]) vexel::Animator::shared().remove(tweens_[k].get());
        if (auto mask = blocks_[k]->getChildByName(Block::_MASK_NAME))
            blocks_[k]->removeChild(mask.get(), true);
    }
    blocks_.clear();
    tweens_.clear();
}

}  // namespace nestora
