/*
 * Walks the field's cells in index order and activates each block whose own check allows it. The
 * flag isActivate afterwards tells whether an EMPTY_BOX or NESTLING was among them; other types do
 * not raise it.
 */
#include "game/gameplay/movement/BlockActivator.h"

#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivating.h"
#include "game/utils/SoundManager.h"

namespace nestora {

void BlockActivator::activateAllAvaibleBlocks(Field& field) {
    isActivate = false;
    for (int32_t i = field.begin(); i < field.end(); ++i) activateBlockIfAvaible(field.blockAt(i));
}

void BlockActivator::activateBlockIfAvaible(const std::shared_ptr<Block>& block) {
    // A cast from a null pointer gives null, so an empty cell leaves by the same test as a block
    // without the interface.
    auto* activating = dynamic_cast<IActivating*>(block.get());
    if (!activating || !activating->isActivateAvailable()) return;
    activating->setActive();
    const std::string& type = block->realType();
    if (type == BlockType::EMPTY_BOX || type == BlockType::NESTLING) isActivate = true;
    if (type == BlockType::BOMB) SoundManager::playInfinitySound(SoundNames::BOMB_DEFAULT);
}

}  // namespace nestora
