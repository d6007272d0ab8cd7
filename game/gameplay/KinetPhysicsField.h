#pragma once
// The physics world of golden levels: the frog falls through the field onto the blocks.

#include <map>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "game/utils/FunctionHandle.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class Block;
class ContactListener;
class Field;
class PostSolveEvent;

/// Owns the physics world of a golden level, in the coordinates of the field's block
/// container (pixels, y down; one metre is 70 px): walls, floor and ceiling, one fixed box per
/// block, and the frog's ball with four limbs on rigid pivots. It steps once per display frame
/// while the field is not paused, keeps the boxes in line with the blocks, puts the frog's
/// picture on the ball, drags the ball towards a finger on it, and sets `win` (once) on the
/// first contact of the ball with the floor, then asks level completion to decide the level.
/// A display container that draws nothing: a child of the field, the dispatcher of "POST_SOLVE".
class KinetPhysicsField : public vexel::DisplayGroup {
public:
    static constexpr double PIXELS_PER_METRE = 70;
    static constexpr double WORLD_GRAVITY = 600;
    static constexpr double JABA_RADIUS = 65;
    static constexpr double bulletElast = 1;
    static constexpr double restitution = 0.05;
    static constexpr double density = 100;
    static constexpr double friction = 6;
    static constexpr double STEP_S = 1.0 / 30;
    static constexpr int VELOCITY_ITERATIONS = 10;
    static constexpr int POSITION_ITERATIONS = 10;

    /// Builds the world for the field and adds itself to it; the per-frame step is registered.
    static std::shared_ptr<KinetPhysicsField> create(Field& field);
    ~KinetPhysicsField() override;

    /// The ball has touched the floor (set once, never cleared).
    bool win = false;

    /// Frames the ball must stay slow to count as at rest, the speed under which it is slow
    /// (px/s), and the longest level completion waits for it (a ball the player keeps
    /// dragging, or one that rocks on a corner, must not hold the level's end for ever).
    static constexpr int REST_FRAMES = 10;
    static constexpr double REST_SPEED = 20;
    static constexpr int MAX_HOLD_FRAMES = 150;

    /// Asked by level completion before it ends the level: true while the ball is still on
    /// its way (not on the floor, not at rest, not held too long yet). The check is then owed
    /// and runs again once the ball lands or rests, so a level whose last move opened the
    /// frog's way is not lost while the frog is still falling to its winning floor.
    bool holdsEndCheck();
    bool endCheckOwed() const { return endCheckOwed_; }

    /// Every block box removed and one made for each block now in the field.
    void reCreateBlocks();
    /// Boxes of deleted blocks removed, then boxes of moved blocks moved.
    void synchronize();
    void addFloor();
    void addWalls();
    void destroy();

    /// One display frame: nothing while the field is paused.
    void renderKinet();

    // Read by tests and the headless field log.
    double w() const { return w_; }
    double h() const { return h_; }
    b2World* world() const { return world_.get(); }
    b2Body* jaba() const { return jaba_; }
    const std::vector<b2Body*>& jabasArms() const { return jabasArms_; }
    /// The box of a block, or null.
    b2Body* boxOf(const Block* block) const;
    size_t blockBoxes() const { return boxes_.size(); }
    bool dragging() const { return handJoint_ != nullptr; }
    /// Drag from a point (block-container pixels) on the ball to where the finger is.
    void beginDrag(double x, double y);
    void moveDrag(double x, double y);
    void endDrag();

private:
    struct PassKey {};

public:
    KinetPhysicsField(PassKey, Field& field);

private:
    enum class Tag { Floor, Wall, Frog, Limb, Block };

    void build();
    b2Body* staticBox(double cx, double cy, double width, double height, Tag tag);
    void createBlock(const std::shared_ptr<Block>& block);
    void createFallingCircle();
    b2Body* createLegOrArm(double width, double height, double x, double y);
    void moveBody(b2Body* body, const std::shared_ptr<Block>& block);
    void deleteBody(b2Body* body);
    void onPostSolve(const PostSolveEvent& event);
    void onItemMouseHover(vexel::Event& event);
    void followBall();
    bool isFloor(const b2Body* body) const { return body == floor_; }
    void trackRest();
    void runOwedEndCheck();

    Field* field_;
    double w_ = 0;
    double h_ = 0;
    double mouseX_ = 0;
    double mouseY_ = 0;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> contactListener_;
    b2Body* ground_ = nullptr;
    b2Body* floor_ = nullptr;
    b2Body* jaba_ = nullptr;
    std::vector<b2Body*> jabasArms_;
    b2MouseJoint* handJoint_ = nullptr;
    std::map<b2Body*, std::weak_ptr<Block>> boxes_;
    std::map<const b2Body*, Tag> tags_;
    FunctionHandle step_;
    vexel::Subscription postSolve_;
    vexel::Subscription touches_;
    bool destroyed_ = false;
    int restFrames_ = 0;
    int heldFrames_ = 0;
    bool endCheckOwed_ = false;
};

}  // namespace nestora
