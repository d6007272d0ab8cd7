#pragma once
// Stand-in of the key effect until its art and copies are built.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

class Block;
class BoosterAnimation;

/// Stand-in of the key effect: the booster's picture and a 100-frame action without a middle
/// cue that sends "keyFnishAnimation" on the game bus right before its finish. Its two
/// registries (the chains its copies open, the controllers of those copies) stay empty until
/// the key and brush effects issue builds the copies and replaces this file.
class KeyFx : public BoosterEffectClip {
public:
    KeyFx() : BoosterEffectClip("KeyFx", "key") {}
    void changeBlock(const std::shared_ptr<Block>&) override {}

    static inline std::vector<std::shared_ptr<Block>> blokcsAnimamtion;
    static inline std::vector<std::shared_ptr<BoosterAnimation>> boosterAnims;

protected:
    void beforeFinish() override;
};

}  // namespace nestora
