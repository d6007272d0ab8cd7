#pragma once
// The spreading mould.

#include <memory>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/Block.h"

namespace nestora {

/// Type "chestnut". Cleared in groups of touching moulds; after a step without a mould
/// removed, one stone diagonal to a mould turns into a new one, which grows over it with the
/// infection clip. Removed by springs, bombs, rockets, the pick, the petard and the loss.
class Mould : public Block {
public:
    explicit Mould(const nlohmann::json& record);
    ~Mould() override;

    /// The diagonal stones it could turn into mould after a step.
    virtual std::vector<DeleteObject> getBlocksForInfection();
    void redraw() override;
    void simpleGraphics() override;
    /// A mould still growing goes at once, with the stone it grew over.
    bool destroy(const std::string& who, double delay = 0) override;

    /// The infection clip, played once over the stone being turned.
    std::unique_ptr<BlockAnimation> mouldChange;
    /// The block it grows over, shown under the clip until the clip ends.
    std::shared_ptr<Block> userChange;
    /// The infection clip is running.
    bool needDilite = false;

private:
    void onInfectionEnd();
    void releaseUserChange();
    std::unique_ptr<FindingAlgorithm> infection_;
};

}  // namespace nestora
