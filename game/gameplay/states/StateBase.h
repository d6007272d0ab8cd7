#pragma once
// An overlay state laid over a block: the sugar net or the cage of a nestling.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/algorithms/Deleting/DeletingAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingAlgorithm.h"
#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"
#include "game/gameplay/algorithms/MovingLeft/MovingLeftAlgorithm.h"
#include "game/gameplay/blocks/BlockAnimation.h"
#include "game/gameplay/data/AnimationInfo.h"
#include "vexel/display/DisplayNode.h"

namespace nestora {

class Block;

/// A covering that stands in for its block while it is the block's current state: its kind
/// is the block's type, and its deleter list, strategies and animation slots replace the
/// block's. Each state owns its strategies and slots (two states never share one). Every
/// completion goes to the game-wide bus.
class StateBase : public std::enable_shared_from_this<StateBase> {
public:
    /// What a state is made of; every part but the kind and the list may be left empty.
    struct Parts {
        std::unique_ptr<DeletingAlgorithm> deleting;
        std::unique_ptr<MovingBottomAlgorithm> movingBottom;
        std::unique_ptr<MovingLeftAlgorithm> movingLeft;
        std::unique_ptr<FindingAlgorithm> finding;
        std::unique_ptr<BlockAnimation> down, left, remove, lost, activate, click, fallFromTop;
    };

    StateBase(std::string type, std::vector<std::string> deleters, Parts parts = {});
    virtual ~StateBase();
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;

    const std::string& type() const { return type_; }
    const std::vector<std::string>& deleters() const { return deleters_; }

    /// The deleting strategy's answer for the cell when `who` may peel this state, else false.
    bool destroy(const std::string& who, int32_t index);
    /// The landing (or left) cell of the strategy, -1 for no move or no strategy.
    int32_t moveBottom(int32_t index);
    int32_t moveLeft(int32_t index);
    /// The finding strategy's answer; none when the state has no finder.
    FindingAlgorithm::Result find(int32_t index);
    bool isDeletingAvailable(const std::string& who) const;
    /// The picture at a stacking level counted from 1.
    virtual std::shared_ptr<vexel::DisplayNode> getImage(int32_t level = 1) const;

    void addAnimation(AnimationInfo info) { animations_.push_back(std::move(info)); }
    bool hasAnimation() const { return !animations_.empty(); }
    /// Plays the first queued record of the kind (its delay replaced by a non-zero `delay`,
    /// its parameters overwritten by `params`), or the kind with `params` as they are.
    void playAnimationByType(Block& block, const std::string& kind, const nlohmann::json& params = nullptr,
                             double delay = 0);
    /// Takes the first queued record of the kind out of the queue.
    std::optional<AnimationInfo> getAnimationInfo(const std::string& kind);
    /// The peel's look: the delete clip, then the block is redrawn, may wobble again when
    /// uncovered, and "removeState" {index} goes out. Without a clip only the redraw happens.
    void playDestroyAnimation(Block& block, nlohmann::json params = nullptr);
    /// The peel shows no clip (the nippers on a grid bring their own).
    void dropDeleteAnimation() { deleteAnimation.reset(); }

    std::unique_ptr<BlockAnimation> deleteAnimation;

protected:
    /// The block strategies and the usual tweens, made anew, around the given delete slot.
    static Parts standardParts(std::unique_ptr<BlockAnimation> remove);

private:
    void play(const std::string& kind, nlohmann::json params);
    void onRemoveFinished();
    std::shared_ptr<Block> target() const { return block_.lock(); }

    std::string type_;
    std::vector<std::string> deleters_;
    std::unique_ptr<DeletingAlgorithm> deleting_;
    std::unique_ptr<MovingBottomAlgorithm> movingBottom_;
    std::unique_ptr<MovingLeftAlgorithm> movingLeft_;
    std::unique_ptr<FindingAlgorithm> finding_;
    std::unique_ptr<BlockAnimation> downAnimation_, leftAnimation_, lostAnimation_, activateAnimation_,
        clickAnimation_, fallFromTopAnimation_;
    std::deque<AnimationInfo> animations_;
    std::weak_ptr<Block> block_;
    bool jellyMusic_ = false;
};

}  // namespace nestora
