#pragma once
// The common ground of the blocks that wait for support before they act.

#include <string>
#include <vector>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivating.h"

namespace nestora {

/// Bombs, keys, rubies and cages: active once the cell below holds a block of a support type
/// ("static", "chain"; an overlay state's kind counts as what it reads) or lies past the last
/// row of the field ("ground"). An empty cell below gives no support.
class ActivatedBlock : public Block, public IActivating {
public:
    bool isActivateAvailable() override;
    bool isActive() const override { return isActive_; }
    void destructor() override;

protected:
    /// The grey cube with a light picture over it, the look of an inactive block.
    void drawGreyCubeWith(const std::string& light, double x = 0, double y = 0);
    bool isActive_ = false;
    std::vector<std::string> active_{"ground", "static", "chain"};
};

}  // namespace nestora
