#pragma once
// Stand-in of the cloud effect until its art and particles are built.

#include <vector>
#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// Stand-in of the cloud effect: the booster's picture and a 100-frame action striking at frame 42 and
/// finishing at frame 50. The booster effects issue replaces this file.
class TuchaFx : public BoosterEffectClip {
public:
    TuchaFx() : BoosterEffectClip("TuchaFx", "petard") {}
    void changeBlock(const std::shared_ptr<Block>&) override {}
    /// The strike runs `middle` at frame 42 and `preFinish` at frame 50; `finish` at the end.
    void bigBadaBoom(Callback finish, MiddleCallback middle, Callback preFinish) {
        action(std::move(finish), std::move(middle), std::move(preFinish));
    }
    /// The blocks of the struck column by window row (nulls for rows it spares).
    void setDestroyableIndexes(std::vector<std::shared_ptr<Block>> rows) { rows_ = std::move(rows); }
    const std::vector<std::shared_ptr<Block>>& destroyableIndexes() const { return rows_; }

protected:
    std::vector<Cue> cues() const override { return {{42, std::nullopt}}; }
    int32_t preFinishFrame() const override { return 50; }

private:
    std::vector<std::shared_ptr<Block>> rows_;
};

}  // namespace nestora
