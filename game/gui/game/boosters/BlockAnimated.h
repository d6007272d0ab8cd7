#pragma once
// The bounce of a booster's target stone: the block shown in a short clip of light and balls.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/game/BaseVexelGameElement.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class FrameClip;
}

namespace nestora {

class Block;
class BubbleSplash1;

/// The bounce ("BLOCK_FX5", oriented) of the stone a one-cell booster is aimed at. While it
/// exists the field block is hidden and a copy of it plays in the clip's cube part of its
/// colour; the copy wobbles with the GUI "jelly" effect once the start segment ends (not on a
/// low-end device), and the field block follows that scale. At most one bounce per cell;
/// every way out puts the field block back where and as large as it was, visible.
class BlockAnimated : public ElementIngame {
public:
    explicit BlockAnimated(std::shared_ptr<Block> block);
    ~BlockAnimated() override;
    /// A new bounce, or none (logged) when its layout is not loaded.
    static std::shared_ptr<BlockAnimated> create(std::shared_ptr<Block> block);

    /// Puts the bounce over its block, at the bottom of the animation layer.
    void showOnField();
    /// Plays the closing segment, then removes the bounce.
    void close();
    /// Removes the bounce at once.
    void die();
    void destructor() override;
    void onNewElementAdded(const std::string& partName) override;
    void onItemRemovedOnSmartClean(const std::string& partName) override;
    /// Follows the mirror part's scale (times the wobble's) on the field block.
    void tickJelly();

    /// The bounce running on each field cell (null for none).
    static inline std::vector<BlockAnimated*> realBlocksBridges;
    std::shared_ptr<Block> block() const { return block_; }
    const std::shared_ptr<Block>& blockClone() const { return blockClone_; }
    const std::shared_ptr<vexel::DisplayNode>& jellyScaleHolder() const { return jellyScaleHolder_; }
    const std::string& chosenCube() const { return chosenCube_; }

private:
    void startComplete();
    void stopJelly();
    void releaseSplash();

    std::shared_ptr<Block> block_;
    int32_t cell_ = -1;
    double x0_ = 0, y0_ = 0, scaleX0_ = 1, scaleY0_ = 1;
    std::shared_ptr<Block> blockClone_;
    std::shared_ptr<vexel::DisplayNode> mirrorSprite_;
    std::shared_ptr<vexel::DisplayNode> jellyScaleHolder_;
    std::shared_ptr<BubbleSplash1> underBlockSplash_;
    std::shared_ptr<vexel::DisplayNode> splashPart_;
    std::vector<std::shared_ptr<vexel::FrameClip>> started_;
    std::vector<std::string> cubeNames_;
    std::string chosenCube_;
    bool nudged_ = false;
    bool closing_ = false;
    vexel::Subscription jellyTicks_;
};

}  // namespace nestora
