#pragma once
// The cloud over a column: lightning on every struck row and a dark cube over each struck block.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

class Block;

/// The cloud of the cloud boosters ("TUCHA_FX"). It holds over its column until the strike;
/// the row list (one entry per visible row, top first) decides which lightnings and dark cubes
/// show. While the strike runs, a block under a fully dark cube is made transparent; every
/// listed block still on the field is made opaque again when the strike ends or the cloud goes.
class TuchaFx : public BoosterEffectClip {
public:
    TuchaFx();

    /// The strike: `onFrame42` and `onFrame50` run once at those frames, `onEnd` at its end.
    void bigBadaBoom(Callback onEnd, Callback onFrame42, Callback onFrame50);
    void action(Callback finish, MiddleCallback middle) override;
    void disappear(Callback then = nullptr) override;
    /// The blocks of the column by window row (nulls for rows it spares); marks refresh at once.
    void setDestroyableIndexes(std::vector<std::shared_ptr<Block>> rows);
    const std::vector<std::shared_ptr<Block>>& destroyableIndexes() const { return destroyableIndexes_; }
    bool fireing() const { return fireing_; }

    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    static inline const std::string LIGHTING = "LIGHTING4__";
    static inline const std::string DARK_CUBE = "BLOCK_CUBE_GREY_DARK__";
    static inline const std::string DARK_BODY = "BLOCK_DARK_BODY";

protected:
    void afterDraw() override;

private:
    void refreshRowMarks();
    void darken();
    /// Gives every listed block still on the field its full opacity back.
    void restoreRows();

    Callback onBoomComplete_;
    Callback onTurnToBlack_;
    Callback onReadyToSlideBlocks_;
    std::vector<std::shared_ptr<Block>> destroyableIndexes_;
    bool hasRows_ = false;
    bool fireing_ = false;
};

}  // namespace nestora
