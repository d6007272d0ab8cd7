#pragma once
// An overlay state laid over a block: the sugar net or the cage of a nestling.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/data/AnimationInfo.h"
#include "vexel/display/DisplayNode.h"

namespace nestora {

class Block;

/// The state's kind, its deleter list, its picture per stacking level and its queue of
/// animation requests. Placeholder of the overlay states' issue: a covered block finds no
/// group, neither falls nor slides, plays none of its animations, and a peel redraws the block
/// at once (no removal clip).
class StateBase {
public:
    StateBase(std::string type, std::vector<std::string> deleters);
    virtual ~StateBase() = default;

    const std::string& type() const { return type_; }
    bool isDeletingAvailable(const std::string& who) const;
    /// The picture at a stacking level counted from 1.
    virtual std::shared_ptr<vexel::DisplayNode> getImage(int32_t level = 1) const;
    int32_t moveBottom(int32_t) { return -1; }
    int32_t moveLeft(int32_t) { return -1; }
    void addAnimation(AnimationInfo info) { animations_.push_back(std::move(info)); }
    bool hasAnimation() const { return !animations_.empty(); }
    void playAnimationByType(Block& block, const std::string& kind, const nlohmann::json& params,
                             double delay);
    /// The peel: the block is redrawn without this layer, may wobble again when uncovered,
    /// and "removeState" {index} goes out.
    void playDestroyAnimation(Block& block, const nlohmann::json& params = nullptr);
    /// The peel shows no clip (the nippers on a grid).
    void dropDeleteAnimation() {}

private:
    std::string type_;
    std::vector<std::string> deleters_;
    std::deque<AnimationInfo> animations_;
};

}  // namespace nestora
