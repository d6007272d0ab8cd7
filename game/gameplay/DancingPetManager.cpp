/*
 * Keeps the saved nestlings in numbered slots, where the number gives the distance from the edge,
 * and fills a freed slot before adding one.
 */
#include "game/gameplay/DancingPetManager.h"

#include <algorithm>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

void DancingPetManager::register_(const std::shared_ptr<Block>& block) {
    if (!block || getXShift(block.get()) > 0) return;
    // The shift is 0 both for slot 0 and for no slot, so the first slot needs its own check.
    if (!registeredPets_.empty() && registeredPets_.front() == block) return;
    block->setTouchable(false);
    auto empty = std::find(registeredPets_.begin(), registeredPets_.end(), nullptr);
    if (empty != registeredPets_.end())
        *empty = block;
    else
        registeredPets_.push_back(block);
}

int32_t DancingPetManager::getXShift(const Block* block) {
    for (size_t i = 0; i < registeredPets_.size(); ++i)
        if (block && registeredPets_[i].get() == block) return xShift * static_cast<int32_t>(i);
    return 0;
}

void DancingPetManager::remove(const Block* block) {
    // Emptied, not erased: erasing would move the later birds.
    for (auto& slot : registeredPets_)
        if (slot.get() == block) slot.reset();
}

}  // namespace nestora
