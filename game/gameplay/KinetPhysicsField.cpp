/*
 * Runs a Box2D world in metres beside a field laid out in pixels, converting at the border with
 * metres() and pixels(). build() makes the fixed boxes, the ball and its limbs and registers
 * renderKinet(), which per frame pulls the ball, aligns the boxes, steps the world, hands out
 * contacts and copies the ball's pose to the picture. The level end is settled with
 * LevelCompleteSystem: holdsEndCheck() postpones its decision and leaves a debt in endCheckOwed_,
 * paid by landing, rest or a timeout. Bodies must be created and destroyed between steps, because
 * Box2D locks the world during one.
 */
#include "game/gameplay/KinetPhysicsField.h"

#include <cmath>

#include "game/engine/kinetComponents/ContactListener.h"
#include "game/engine/kinetComponents/FiltersSetter.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/LevelCompleteSystem.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/game/GoldenFrogFigure.h"
#include "game/utils/EnterFramePlayer.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {

constexpr double FIELD_WIDTH = 9 * 70;
constexpr double CELL = 70;
constexpr double HALF_CELL = 35;
constexpr double LIMB_WIDTH = 20;
constexpr double LIMB_HEIGHT = 30;
// The soft drag: how quickly and how calmly the ball follows the finger.
constexpr double DRAG_HERTZ = 5;
// A damping ratio below 1, so the ball swings slightly past the finger before it settles.
constexpr double DRAG_DAMPING = 0.7;
// Multiplied by the ball's mass in beginDrag(), so the pull can reach 1000 m/s², far above the
// world's gravity of 600 / 70, about 8.6 m/s².
constexpr double DRAG_FORCE_PER_KG = 1000;

double metres(double px) {
    return px / KinetPhysicsField::PIXELS_PER_METRE;
}
double pixels(double m) {
    return m * KinetPhysicsField::PIXELS_PER_METRE;
}

// The definition only points at the shape, so the shape must live until CreateFixture has cloned
// it. Box2D takes the larger restitution of two touching fixtures: the ball's 1 wins over a
// block's 0.05.
b2FixtureDef fixtureOf(const b2Shape& shape, b2Filter filter, double elasticity) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = static_cast<float>(KinetPhysicsField::density);
    def.friction = static_cast<float>(KinetPhysicsField::friction);
    def.restitution = static_cast<float>(elasticity);
    def.filter = filter;
    def.userData.pointer = reinterpret_cast<uintptr_t>(FiltersSetter::callbackType());
    return def;
}

}  // namespace

// build() is a separate step because it calls shared_from_this(), which needs an owning shared
// pointer and so cannot work in the constructor.
std::shared_ptr<KinetPhysicsField> KinetPhysicsField::create(Field& field) {
    auto kinet = std::make_shared<KinetPhysicsField>(PassKey{}, field);
    kinet->build();
    return kinet;
}

KinetPhysicsField::KinetPhysicsField(PassKey, Field& field) : field_(&field) {
    setName("KinetPhysicsField");
}

KinetPhysicsField::~KinetPhysicsField() {
    if (step_.valid()) EnterFramePlayer::removeFunction(step_);
}

void KinetPhysicsField::build() {
    field_->addChild(shared_from_this());
    w_ = FIELD_WIDTH;
    const double cells = static_cast<double>(field_->aGameField().size());
    // Rounds up to whole rows of nine: 81 cells give 9 rows and 630 px, 82 cells give 10 rows and
    // 700 px.
    h_ = std::ceil(cells / 9) * CELL;
    mouseX_ = mouseY_ = 0;
    world_ = std::make_unique<b2World>(b2Vec2(0, static_cast<float>(metres(WORLD_GRAVITY))));
    // A static body without fixtures: nothing collides with it, it only serves as the fixed end of
    // the drag joint.
    b2BodyDef groundDef;
    ground_ = world_->CreateBody(&groundDef);
    addFloor();
    addWalls();
    // Empty cells are null and get no box, which leaves the gaps the ball falls through.
    for (const auto& block : field_->aGameField())
        if (block) createBlock(block);
    createFallingCircle();
    contactListener_ = std::make_unique<ContactListener>(*this);
    world_->SetContactListener(contactListener_->listener());
    postSolve_ = addEventListener(PostSolveEvent::POST_SOLVE, [this](vexel::Event& e) {
        if (auto* contact = dynamic_cast<PostSolveEvent*>(&e)) onPostSolve(*contact);
    });
    if (field_->specJaba)
        touches_ = field_->specJaba->addEventListener(vexel::EventType::Touch,
                                                      [this](vexel::Event& e) { onItemMouseHover(e); });
    // The frame player gets a weak pointer, so the registered step does not keep this object
    // alive.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    step_ = FunctionHandle::of([weak] {
        if (auto self = std::static_pointer_cast<KinetPhysicsField>(weak.lock())) self->renderKinet();
    });
    EnterFramePlayer::addFunction(step_);
}

// Takes the centre and the full size in pixels, while SetAsBox wants half sizes: a 70 px cell
// becomes 0.5 m each way.
b2Body* KinetPhysicsField::staticBox(double cx, double cy, double width, double height, Tag tag) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(static_cast<float>(metres(cx)), static_cast<float>(metres(cy)));
    b2Body* body = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(static_cast<float>(metres(width / 2)), static_cast<float>(metres(height / 2)));
    auto fixture = fixtureOf(box, FiltersSetter::setFirmBodyFilter(), restitution);
    body->CreateFixture(&fixture);
    tags_[body] = tag;
    return body;
}

void KinetPhysicsField::addFloor() {
    // Ten pixels high with its lower edge at h_: for h_ = 630 it spans 620 to 630.
    floor_ = staticBox(w_ / 2, h_ - 5, w_, 10, Tag::Floor);
}

void KinetPhysicsField::addWalls() {
    // The side walls reach from -510 down to h_ - 10, where the floor's top edge lies, so the ball
    // cannot leave sideways above the field either. With h_ = 630 the centre is 55 and the half
    // height 565.
    staticBox(-10, h_ / 2 - 260, 10, h_ + 500, Tag::Wall);
    staticBox(w_ + 10, h_ / 2 - 260, 10, h_ + 500, Tag::Wall);
    staticBox(w_ / 2, -250, w_, 10, Tag::Wall);
}

void KinetPhysicsField::createBlock(const std::shared_ptr<Block>& block) {
    b2Body* body = staticBox(block->x() + HALF_CELL, block->y() + HALF_CELL, CELL, CELL, Tag::Block);
    boxes_[body] = block;
}

void KinetPhysicsField::createFallingCircle() {
    const double r = JABA_RADIUS;
    // With radius 65 the ball spans -130 to 0: just above the first row and below the ceiling,
    // whose lower edge is at -245.
    const double cx = w_ / 2, cy = -r;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.bullet = true;
    def.position.Set(static_cast<float>(metres(cx)), static_cast<float>(metres(cy)));
    jaba_ = world_->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = static_cast<float>(metres(r));
    auto fixture = fixtureOf(circle, FiltersSetter::setJabaFilter(), bulletElast);
    jaba_->CreateFixture(&fixture);
    tags_[jaba_] = Tag::Frog;
    const double armX = r / 2 + r / 4, legX = r / 2 + r / 4 + r / 8;
    const double armY = r / 2, legY = r / 2 + r / 4;
    // The order counts, since followBall() passes the index on to rotateArmsLegs(): upper left,
    // upper right, lower left, lower right. For r = 65 the upper pair sits 48.75 px aside and 32.5
    // px down, the lower pair 56.875 and 48.75.
    jabasArms_ = {createLegOrArm(LIMB_WIDTH, LIMB_HEIGHT, cx - armX, cy + armY),
                  createLegOrArm(LIMB_WIDTH, LIMB_HEIGHT, cx + armX, cy + armY),
                  createLegOrArm(LIMB_WIDTH, LIMB_HEIGHT, cx - legX, cy + legY),
                  createLegOrArm(LIMB_WIDTH, LIMB_HEIGHT, cx + legX, cy + legY)};
}

// The ball must exist already, because the pivot ties the limb to jaba_.
b2Body* KinetPhysicsField::createLegOrArm(double width, double height, double x, double y) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(metres(x)), static_cast<float>(metres(y)));
    b2Body* limb = world_->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(static_cast<float>(metres(width / 2)), static_cast<float>(metres(height / 2)));
    auto fixture = fixtureOf(box, FiltersSetter::setJabaArms(), restitution);
    limb->CreateFixture(&fixture);
    tags_[limb] = Tag::Limb;
    // Hung by the middle of its top edge; the ball and its limb never collide.
    b2RevoluteJointDef pivot;
    pivot.Initialize(jaba_, limb,
                     b2Vec2(static_cast<float>(metres(x)), static_cast<float>(metres(y - height / 2))));
    pivot.collideConnected = false;
    world_->CreateJoint(&pivot);
    return limb;
}

b2Body* KinetPhysicsField::boxOf(const Block* block) const {
    for (const auto& [body, weak] : boxes_)
        if (weak.lock().get() == block) return body;
    return nullptr;
}

// Only collects in the first loop, because deleteBody() and createBlock() change boxes_ and would
// upset a running iteration.
void KinetPhysicsField::synchronize() {
    if (!world_) return;
    std::vector<b2Body*> removed;
    std::vector<std::pair<b2Body*, std::shared_ptr<Block>>> moved;
    for (const auto& [body, weak] : boxes_) {
        auto block = weak.lock();
        if (!block || block->beeingDeleted || block->destroyed) {
            removed.push_back(body);
            continue;
        }
        const b2Vec2 at = body->GetPosition();
        const double cx = block->x() + HALF_CELL, cy = block->y() + HALF_CELL;
        // The tolerance absorbs the rounding of float metres; with an exact comparison, blocks
        // standing still could be rebuilt every frame.
        if (std::fabs(pixels(at.x) - cx) > 1e-3 || std::fabs(pixels(at.y) - cy) > 1e-3)
            moved.emplace_back(body, std::move(block));
    }
    for (b2Body* body : removed) deleteBody(body);
    for (auto& [body, block] : moved) moveBody(body, block);
}

// Replaces the body instead of shifting it, so the old pointer is dead afterwards. Destroying a
// body also wakes whatever touches it, so a ball asleep on the block starts to fall.
void KinetPhysicsField::moveBody(b2Body* body, const std::shared_ptr<Block>& block) {
    deleteBody(body);
    createBlock(block);
}

// Both maps are keyed by the body's address, so their entries go before the address becomes
// invalid.
void KinetPhysicsField::deleteBody(b2Body* body) {
    boxes_.erase(body);
    tags_.erase(body);
    // The world takes the body's joints and shapes with it.
    world_->DestroyBody(body);
}

void KinetPhysicsField::reCreateBlocks() {
    if (!world_) return;
    std::vector<b2Body*> old;
    for (const auto& entry : boxes_) old.push_back(entry.first);
    for (b2Body* body : old) deleteBody(body);
    for (const auto& block : field_->aGameField())
        if (block) createBlock(block);
}

// The order matters: the finger's target and the block positions must be current before the step,
// and the picture and the rest counter need its result. The end check comes last because it may
// tear the level down.
void KinetPhysicsField::renderKinet() {
    if (destroyed_ || !world_ || field_->pause()) return;
    // Handlers run below can lead to destroy() and release the last owner; this keeps the object
    // alive until the function returns.
    auto pin = shared_from_this();
    if (handJoint_)
        handJoint_->SetTarget(
            b2Vec2(static_cast<float>(metres(mouseX_)), static_cast<float>(metres(mouseY_))));
    synchronize();
    // The step has a fixed length whatever the display rate, so 30 drawn frames make one simulated
    // second.
    world_->Step(static_cast<float>(STEP_S), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    contactListener_->sendCollected();
    // A contact handler may have called destroy(), after which the world and the ball are gone.
    if (destroyed_) return;
    followBall();
    trackRest();
    runOwedEndCheck();
}

// One fast frame sets the rest counter back to zero, so a ball that pauses at the top of a bounce
// does not count as resting. The hold counter runs only while a check is owed.
void KinetPhysicsField::trackRest() {
    if (!jaba_) return;
    const b2Vec2 v = jaba_->GetLinearVelocity();
    const bool slow = pixels(v.Length()) < REST_SPEED;
    restFrames_ = slow ? restFrames_ + 1 : 0;
    if (endCheckOwed_) ++heldFrames_;
}

// Answering true also records the debt, so a caller must drop its own check and leave it to
// runOwedEndCheck().
bool KinetPhysicsField::holdsEndCheck() {
    if (destroyed_ || win || !jaba_) return false;
    if (restFrames_ >= REST_FRAMES || heldFrames_ >= MAX_HOLD_FRAMES) return false;
    endCheckOwed_ = true;
    return true;
}

void KinetPhysicsField::runOwedEndCheck() {
    if (!endCheckOwed_ || win) return;
    if (restFrames_ < REST_FRAMES && heldFrames_ < MAX_HOLD_FRAMES) return;
    // The debt is cleared first, but heldFrames_ only after the call: handleGameEnd() asks
    // holdsEndCheck() again, and a counter already at zero would start another wait of 150 frames.
    endCheckOwed_ = false;
    auto pin = shared_from_this();
    LevelCompleteSystem::handleGameEnd();
    heldFrames_ = 0;
}

void KinetPhysicsField::followBall() {
    auto holder = field_->specJaba;
    if (!holder || !jaba_) return;
    const b2Vec2 at = jaba_->GetPosition();
    holder->setPosition(pixels(at.x), pixels(at.y));
    holder->setRotation(jaba_->GetAngle());
    // Moved to the last index every frame, so the frog is drawn over its siblings.
    if (auto* parent = holder->parent()) parent->setChildIndex(holder.get(), parent->numChildren() - 1);
    auto* frog = holder->numChildren() > 0 ? dynamic_cast<SpecJaba*>(holder->getChildAt(0).get()) : nullptr;
    if (!frog) return;
    // The holder is already turned by the ball's angle, so a limb gets only the difference: ball
    // 0.5, limb 0.7 gives 0.2 radians.
    for (size_t i = 0; i < jabasArms_.size(); ++i)
        frog->rotateArmsLegs(static_cast<int>(i), jabasArms_[i]->GetAngle() - jaba_->GetAngle());
}

// Box2D reports the two bodies in either order, so both are tried. The win flag lets just the
// first floor contact through, though a resting ball keeps producing more.
void KinetPhysicsField::onPostSolve(const PostSolveEvent& event) {
    if (win) return;
    const bool floorAndBall =
        (isFloor(event.bodyA) && event.bodyB == jaba_) || (isFloor(event.bodyB) && event.bodyA == jaba_);
    if (!floorAndBall) return;
    // Must be set before the call below, because holdsEndCheck() stops holding the decision once
    // it is true.
    win = true;
    endCheckOwed_ = false;  // the check below is the one owed
    LevelCompleteSystem::handleGameEnd();
}

void KinetPhysicsField::onItemMouseHover(vexel::Event& event) {
    auto* touches = dynamic_cast<vexel::TouchEvent*>(&event);
    auto holder = field_->specJaba;
    if (!touches || !holder) return;
    const vexel::Touch* touch = touches->getTouch(holder.get());
    if (!touch) return;
    // Measured in the parent, because the holder itself moves and turns with the ball.
    const vexel::Point at = touch->getLocation(holder->parent());
    switch (touch->phase) {
        case vexel::TouchPhase::Began:
            beginDrag(at.x, at.y);
            break;
        case vexel::TouchPhase::Ended:
            endDrag();
            break;
        default:
            if (touch->phase == vexel::TouchPhase::Moved) moveDrag(at.x, at.y);
            break;
    }
}

// An earlier drag is ended first, so there is one joint at most. The initial target also fixes the
// point where the ball is gripped.
void KinetPhysicsField::beginDrag(double x, double y) {
    if (!world_ || !jaba_) return;
    endDrag();
    mouseX_ = x;
    mouseY_ = y;
    b2MouseJointDef def;
    def.bodyA = ground_;
    def.bodyB = jaba_;
    def.target.Set(static_cast<float>(metres(x)), static_cast<float>(metres(y)));
    def.maxForce = static_cast<float>(DRAG_FORCE_PER_KG * jaba_->GetMass());
    b2LinearStiffness(def.stiffness, def.damping, DRAG_HERTZ, DRAG_DAMPING, ground_, jaba_);
    handJoint_ = static_cast<b2MouseJoint*>(world_->CreateJoint(&def));
    // A new joint does not wake a sleeping ball, and asleep it would not follow the finger.
    jaba_->SetAwake(true);
}

// Only stores the point; renderKinet() passes it to the joint on the next unpaused frame.
void KinetPhysicsField::moveDrag(double x, double y) {
    mouseX_ = x;
    mouseY_ = y;
}

void KinetPhysicsField::endDrag() {
    if (handJoint_ && world_) world_->DestroyJoint(handJoint_);
    handJoint_ = nullptr;
}

// Works once. Callbacks are cut off before the world goes, and the raw pointers are dropped
// because the world frees its bodies and joints itself. Leaving the parent comes last, as that may
// release the last owner.
void KinetPhysicsField::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    touches_.reset();
    if (step_.valid()) EnterFramePlayer::removeFunction(step_);
    step_ = FunctionHandle();
    if (world_) world_->SetContactListener(nullptr);
    postSolve_.reset();
    handJoint_ = nullptr;
    boxes_.clear();
    tags_.clear();
    jabasArms_.clear();
    jaba_ = floor_ = ground_ = nullptr;
    world_.reset();
    contactListener_.reset();
    removeFromParent();
}

}  // namespace nestora
