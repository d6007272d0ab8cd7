#pragma once
// The base of everything that stands in a cell of the level field.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/blocks/BlockAnimation.h"
#include "game/gameplay/data/AnimationInfo.h"
#include "game/gameplay/data/DeleteObject.h"
#include "vexel/animation/Tween.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Payload.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class DeletingAlgorithm;
class MovingBottomAlgorithm;
class MovingLeftAlgorithm;
class LostingAlgorithm;
class FindingAlgorithm;
class StateBase;
class RunningAwayAlgorithm;

/// A block of the field: its type, cell, deleter list, strategies (finding, deleting,
/// falling, sliding, losing), animation slots, queue of pending animations and stack of
/// overlay states. Every drawing goes into `graphicsContainer`; the child-list operations
/// below act on it. A bare block (type "block") draws nothing and never moves.
class Block : public vexel::DisplayGroup {
public:
    static inline const std::string _MASK_NAME = "hint";
    using DeleteList = std::optional<std::vector<DeleteObject>>;

    Block();
    ~Block() override;

    /// The event payload naming a block: {"index", "type", "realType"} and the reference "block".
    static vexel::Payload payloadOf(Block& block);
    /// The block a payload names, or null.
    static std::shared_ptr<Block> fromPayload(const vexel::Payload& payload);

    // Child list of the drawing (graphicsContainer); nothing after the destructor.
    std::shared_ptr<vexel::DisplayNode> addChild(std::shared_ptr<vexel::DisplayNode> child);
    std::shared_ptr<vexel::DisplayNode> addChildAt(std::shared_ptr<vexel::DisplayNode> child, int index);
    std::shared_ptr<vexel::DisplayNode> removeChild(const vexel::DisplayNode* child, bool dispose = false);
    std::shared_ptr<vexel::DisplayNode> removeChildAt(int index, bool dispose = false);
    std::shared_ptr<vexel::DisplayNode> getChildAt(int index) const;
    std::shared_ptr<vexel::DisplayNode> getChildByName(const std::string& name) const;
    int getChildIndex(const vexel::DisplayNode* child) const;

    void gotoXYasIndex();
    int32_t getOnFieldX() const;
    int32_t getOnFieldY() const;

    // Animation queue.
    void addAnimation(AnimationInfo info);
    void playAnimationByType(const std::string& type, const nlohmann::json& extra = nullptr,
                             double delay = 0);
    std::optional<AnimationInfo> getAnimationInfo(const std::string& type);
    bool hasQueuedAnimations() const { return !animations.empty(); }
    void setRightCoords();
    void changeInfoColor(const std::string& color);
    /// Recolours with the colour's shine clip ("block_" + colour + "_COLOR") over the block.
    void recolourWithShine(const std::string& color);

    // The move.
    virtual DeleteList findBlocksForDelete(bool notExpanding = true);
    virtual bool destroy(const std::string& who, double delay = 0);
    int32_t moveBottom();
    int32_t moveLeft();
    /// Announces "blockIsBecameChestnut" while its cell holds it as a stone or many-colour stone.
    void changeByChestnut();

    // The paint trail's brush over the block.
    /// Replaces the brush by the shape's picture in the colour, centred on the block.
    void setBrush(const std::string& shape, const std::string& color);
    void removeBrush();
    const std::shared_ptr<vexel::DisplayNode>& brush() const { return brush_; }

    // Overlay states.
    void addState(const std::string& name);
    static std::shared_ptr<StateBase> createState(const std::string& name);
    virtual bool removeState(const std::string& name);
    bool isDeletingAvailable(const std::string& who) const;
    /// Holds a peeled state until its removal clip has ended (or the block goes).
    void keepWhilePeeling(std::shared_ptr<StateBase> state) { peeling_.push_back(std::move(state)); }
    /// Lets a peeled state go; the caller must not touch it afterwards.
    void releasePeeled(const StateBase* state);

    /// The top state's kind when covered, else the own type.
    std::string type() const;
    const std::string& realType() const { return type_; }
    void setType(const std::string& type);
    /// The stone multiplier (0 for blocks without one).
    virtual int32_t multiplyValue() const { return 0; }

    // Drawing.
    virtual void simpleGraphics() {}
    virtual void fineGraphics() {}
    virtual void redraw();
    void clear();
    void dispose() override;
    void useDefaultDeleteAnimation();
    /// Releases everything; both move-complete events go out first.
    virtual void destructor();
    /// What a pointer aims at: the static clip, or an empty group without one.
    virtual std::shared_ptr<vexel::DisplayNode> getGraphic();
    void addDebugId();
    void removeDebugId();

    // Touch listener of the field.
    void setTouchListener(vexel::Subscription listener) { touchListener_ = std::move(listener); }
    bool hasTouchListener() const { return touchListener_.active(); }
    void removeTouchListeners() { touchListener_.reset(); }

    /// Blocks whose removal or loss clip has started and not yet ended.
    static int clipsInFlight() { return clipsInFlight_; }
    static void resetForTests() { clipsInFlight_ = 0; }

    int32_t index() const { return index_; }
    void setIndex(int32_t i);
    int32_t oldIndex() const { return oldIndex_; }
    void setOldIndex(int32_t i) { oldIndex_ = i; }
    const std::shared_ptr<StateBase>& currentState() const { return currentState_; }
    void setCurrentState(std::shared_ptr<StateBase> state) { currentState_ = std::move(state); }
    const std::optional<std::vector<std::shared_ptr<StateBase>>>& states() const { return states_; }
    std::vector<std::shared_ptr<StateBase>>& stackForFill();
    int32_t defaultWidth() const { return defaultWidth_; }
    int32_t defaultHeight() const { return defaultHeight_; }
    /// Always stores the cell size: 70 and 76.
    void setDefaultWidth(int32_t);
    void setDefaultHeight(int32_t);
    const std::optional<std::vector<std::string>>& deletingAvailable() const { return deletingAvailable_; }

    // Public state of the block.
    std::unique_ptr<DeletingAlgorithm> deleting;
    std::unique_ptr<MovingBottomAlgorithm> movingBottom;
    std::unique_ptr<MovingLeftAlgorithm> movingLeft;
    std::unique_ptr<LostingAlgorithm> losting;
    std::unique_ptr<FindingAlgorithm> finding;
    /// The nestling's escape at the field's bottom (kept, never run by the base).
    std::unique_ptr<RunningAwayAlgorithm> fallingGround;

    std::unique_ptr<BlockAnimation> downAnimation, leftAnimation, deleteAnimation, lostAnimation,
        activateAnimation, clickAnimation, fallAnimation, staticAnimation, changeColorAnimation,
        createAnimation, fallFromTopAnimation, jellyAnimation, freeAnimation, chestnuttingAnimation;

    std::deque<AnimationInfo> animations;
    bool mayPlayJelly = false;
    bool alwaysUseFineGraphics = false;
    bool jellyMusic = false;
    bool beeingDeleted = false;
    std::shared_ptr<vexel::Tween> lastTween;
    bool isMoving = false;
    bool destroyed = false;
    std::shared_ptr<vexel::DisplayGroup> graphicsContainer;

protected:
    void setDeletingAvailable(std::optional<std::vector<std::string>> list) {
        deletingAvailable_ = std::move(list);
    }
    virtual void play(const std::string& type, nlohmann::json params = nullptr);
    virtual void playDestroyAnimation(nlohmann::json params = nullptr);
    void destroyAnimation(const nlohmann::json& params);
    void onFinishDestroy();
    virtual void onMoveDownAnimFinish();
    void onMoveLeftAnimFinish();
    virtual void onFinish();
    virtual void onCompleteTypeAnimation(const std::string&) {}
    void redrawIfOnField();
    /// Replaces the delete slot (bomb and ball removals).
    void replaceDeleteSlot(std::unique_ptr<BlockAnimation> slot) { deleteAnimation = std::move(slot); }
    std::shared_ptr<Block> self();
    /// A one-shot tween slot at (0, 0).
    static std::unique_ptr<BlockAnimation> tweenSlot(const std::string& name);
    /// A slot of a named clip of the element factory.
    static std::unique_ptr<BlockAnimation> clipSlot(const std::string& name, int kind, double x, double y,
                                                    bool endless);
    /// The deleting, losing, falling and sliding strategies of an ordinary block.
    void useUsualStrategies();
    /// The "down", "left", lost and fall-from-top tweens of a moving special block.
    void useUsualMoveSlots(const std::string& lost, const std::string& fallFromTop);
    /// A 69 px square of a colour value, the look while the assets are not loaded.
    void drawSquare(uint32_t rgb);
    /// Counts this block among the clips in flight until its end (or clears it).
    void markInFlight(bool on);

private:
    void sendOwnEvent(const std::string& type);
    void listenForAssets();
    BlockAnimation* slotFor(const std::string& type) const;

    std::string type_ = "block";
    int32_t index_ = 0;
    int32_t oldIndex_ = 0;
    std::optional<std::vector<std::string>> deletingAvailable_;
    std::optional<std::vector<std::shared_ptr<StateBase>>> states_;
    std::shared_ptr<StateBase> currentState_;
    std::vector<std::shared_ptr<StateBase>> peeling_;
    std::shared_ptr<vexel::DisplayNode> debugLabel_;
    std::shared_ptr<vexel::DisplayNode> brush_;
    int32_t defaultWidth_ = 70;
    int32_t defaultHeight_ = 76;
    vexel::Subscription touchListener_;
    vexel::Subscription assetsListener_;
    bool inFlight_ = false;
    static inline int clipsInFlight_ = 0;
};

}  // namespace nestora
