#pragma once
// The pet's nest.

#include "game/tamagotchi/items/PetItemBase.h"

namespace nestora {

/// The home the pet sleeps in: its back picture, then its front one; the pet view puts the
/// sleeping pet between the two. It stands for no booster.
class PetHome final : public PetItemBase {
public:
    PetHome();
};

}  // namespace nestora
