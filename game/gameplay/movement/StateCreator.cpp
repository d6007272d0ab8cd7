#include "game/gameplay/movement/StateCreator.h"

#include "game/gameplay/blocks/Block.h"

namespace nestora {

void StateCreator::addBlock(const std::string& state, std::shared_ptr<Block> block,
                            std::shared_ptr<vexel::DisplayNode> empty) {
    queue_.push_back({std::move(block), state, std::move(empty)});
}

void StateCreator::addStatesToBlocks() {
    auto entries = std::move(queue_);
    queue_.clear();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // Redrawn at once: a caught bird shows its cage as soon as it is boxed.
        if (it->block) {
            it->block->addState(it->state);
            it->block->redraw();
        }
        if (it->empty && it->empty->parent()) it->empty->removeFromParent(true);
    }
}

}  // namespace nestora
