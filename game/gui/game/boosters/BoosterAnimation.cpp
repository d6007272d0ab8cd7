/*
 * Runs the on-screen effect of one booster from placement to release. The constructor picks a clip
 * by type and puts it in the effect layer or, for the clouds, on the stage; the setters then move
 * it by stage coordinates. `doActionAnimation` hands the clip cues that lead to `middlePath` and
 * `finishPath`, while `doCancelAnimation` lets the clips disappear; `almostDead_` admits only the
 * first of the two. `KeyAnimationFX`, `NippesAnimation` and `init` instead attach a clip to an
 * existing controller.
 */
#include "game/gui/game/boosters/BoosterAnimation.h"

#include "game/config/AmuletType.h"
#include "game/config/BoosterType.h"
#include "game/events/EngineEvents.h"
#include "game/figures/UserAmuletes.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/dialogs/elements/FieldContainer.h"
#include "game/gui/game/boosters/BalloonsFx.h"
#include "game/gui/game/boosters/KeyFx.h"
#include "game/gui/game/boosters/KistochkaAnimated.h"
#include "game/gui/game/boosters/LojkaAnimation.h"
#include "game/gui/game/boosters/PrujinkaActive.h"
#include "game/gui/game/boosters/RainbowAnimationFx.h"
#include "game/gui/game/boosters/TimeFx.h"
#include "game/gui/game/boosters/TuchaFx.h"
#include "game/gui/text/IngamePopupCreater.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/display/Stage.h"

namespace nestora {

namespace {

constexpr double CELL = Config::CELL_SIZE;

std::shared_ptr<vexel::DisplayGroup> layer() {
    return IngameWindow::getEffectLayer();
}

std::shared_ptr<vexel::DisplayGroup> fieldContainer() {
    auto field = Field::instance();
    return field ? field->container() : nullptr;
}

/// A point of the field container on the stage (the point itself without a container).
vexel::Point fieldToStage(vexel::Point point) {
    auto container = fieldContainer();
    return container ? container->localToGlobal(point) : point;
}

// A stage point in the effect layer's coordinates, or the point unchanged when there is no layer.
vexel::Point stageToLayer(vexel::Point point) {
    auto l = layer();
    return l ? l->globalToLocal(point) : point;
}

// The overlay must really be on the stage, because `createClouds` uses its child index there.
bool tutorialOverlayShown() {
    auto* tutorial = TutorialBase::instance;
    return tutorial && !tutorial->emptyMask() && tutorial->stage();
}

// Null for an empty slot and also for a clip attached through `init` that is of another class, so
// callers check the result.
BoosterEffectClip* effectOf(const std::shared_ptr<vexel::DisplayNode>& node) {
    return dynamic_cast<BoosterEffectClip*>(node.get());
}

/// A new clip, or none when its layout is not loaded (a content fault: one log line, and the
/// booster then acts without a picture).
template <class T, class... Args>
std::shared_ptr<T> build(Args&&... args) {
    try {
        return std::make_shared<T>(std::forward<Args>(args)...);
    } catch (const LayoutError& e) {
        Log::add("[BoosterAnimation] " + std::string(e.what()));
        return nullptr;
    }
}

}  // namespace

BoosterAnimation::BoosterAnimation(std::optional<std::string> type, Params params, bool)
    : callback_(std::move(params.calback)), bosterType_(std::move(type)) {
    // Without a type only the finish callback is kept, and a clip may be attached later.
    if (!bosterType_) return;
    const std::string& t = *bosterType_;
    if (t == BoosterType::PETARD || t == BoosterType::ROCKET) {
        if (params.target) createClouds(params.target);
    } else if (t == BoosterType::STEP_CANCEL) {
        placeStepCancel();
    } else if (t == BoosterType::NIPPERS) {
        if (auto clip = build<KistochkaAnimated>()) {
            animation_ = clip;
            // The brush is placed by the whole-number point in `params`; the target block is not
            // consulted.
            placeInLayer(clip, {static_cast<double>(params.x), static_cast<double>(params.y)});
        }
    } else if (params.target) {
        createTargetClip(params.target);
    }
    SpritesUtils::setTouchableRecursive(animation_.get(), false);
    SpritesUtils::setTouchableRecursive(animation2_.get(), false);
}

BoosterAnimation::~BoosterAnimation() = default;

bool BoosterAnimation::isCloud() const {
    return bosterType_ && (*bosterType_ == BoosterType::PETARD || *bosterType_ == BoosterType::ROCKET);
}

void BoosterAnimation::createTargetClip(const std::shared_ptr<Block>& target) {
    const std::string& t = *bosterType_;
    std::shared_ptr<BoosterEffectClip> clip;
    if (t == BoosterType::PICK)
        clip = build<LojkaAnimation>(target);
    else if (t == BoosterType::BALL)
        clip = build<BalloonsFx>(target);
    else if (t == BoosterType::SPRING)
        clip = build<PrujinkaActive>();
    else if (t == BoosterType::KEY)
        clip = build<KeyFx>();
    else if (t == BoosterType::RAINBOW)
        clip = build<RainbowAnimationFx>();
    // An unlisted type or a missing layout leaves `animation_` empty; the action then still runs
    // its cues without a picture.
    if (!clip) return;
    animation_ = clip;
    placeInLayer(clip, {target->x(), target->y()});
}

void BoosterAnimation::placeInLayer(const std::shared_ptr<BoosterEffectClip>& clip, vexel::Point fieldPoint) {
    // Kept in stage coordinates, not the layer's, because `setX`, `setY` and `fieldCoordYChanged`
    // all work from stage values.
    initPoint_ = fieldToStage(fieldPoint);
    const vexel::Point local = stageToLayer(*initPoint_);
    clip->setPosition(local.x, local.y);
    clip->setScale(1);
    if (auto l = layer()) l->addChild(clip);
}

// The strengthening amulet adds a second cloud one column to the right. With a cell of 70 and a
// target at x 140, the clouds stand at 175 and 245 in the container.
void BoosterAnimation::createClouds(const std::shared_ptr<Block>& target) {
    const int count = UserAmuletes::ownsAmulet(AmuletType::STRENGTHENING) ? 2 : 1;
    auto container = fieldContainer();
    const double containerY = container ? container->y() : 0;
    auto stage = Config::vexelStage;
    for (int i = 0; i < count; ++i) {
        auto cloud = build<TuchaFx>();
        if (!cloud) break;
        // Subtracting the container's own y cancels its scroll: with an unscaled container at y
        // -70 the local height is 110, which lands at 40 in the parent. The clouds thus keep one
        // height however far the field has moved.
        const vexel::Point point =
            fieldToStage({target->x() + CELL / 2 + (i == 1 ? CELL : 0), 40 - containerY});
        if (i == 0) initPoint_ = point;
        cloud->setPosition(point.x, point.y);
        // A child of the stage does not inherit the field's scale, so it is set by hand.
        cloud->setScale(FieldContainer::activeScale);
        if (stage) {
            // Taking the overlay's own index puts the cloud directly beneath it, so the tutorial
            // stays on top. The clamp keeps a negative index from reaching `addChildAt`.
            if (tutorialOverlayShown())
                stage->addChildAt(cloud, std::max(0, stage->getChildIndex(TutorialBase::instance)));
            else
                stage->addChild(cloud);
        }
        (i == 0 ? animation_ : animation2_) = cloud;
    }
    // Tells `setX` that the clouds take stage coordinates without conversion to the layer.
    isOnStage_ = true;
}

void BoosterAnimation::placeStepCancel() {
    auto clip = build<TimeFx>();
    if (!clip) return;
    animation_ = clip;
    auto l = layer();
    const double scale = FieldContainer::activeScale;
    const vexel::Point origin = l ? l->localToGlobal({0, 0}) : vexel::Point{0, 0};
    // The middle of nine cells is 4.5 cells across, and the clip sits half a cell lower. With a
    // cell of 70 and scale 1 that is 315 right of and 350 below the layer's origin.
    initPoint_ = vexel::Point{origin.x + 4.5 * CELL * scale, origin.y + (4.5 + 0.5) * CELL * scale};
    const vexel::Point local = stageToLayer(*initPoint_);
    clip->setPosition(local.x, local.y);
    if (l) l->addChild(clip);
}

// The value is stored even when no clip moves. The step cancel stays in the field's middle, and
// the second cloud keeps one scaled cell of distance: at 200 with a cell of 70 and scale 0.5 it
// goes to 235.
void BoosterAnimation::setX(double value) {
    x_ = value;
    if (!animation_ || (bosterType_ && *bosterType_ == BoosterType::STEP_CANCEL)) return;
    const vexel::Point at = isOnStage_ ? vexel::Point{x_, y_} : stageToLayer({x_, y_});
    animation_->setX(at.x);
    if (animation2_) animation2_->setX(at.x + CELL * FieldContainer::activeScale);
}

// Clouds follow the cursor only sideways, so for them, as for the step cancel, the value is stored
// and nothing moves.
void BoosterAnimation::setY(double value) {
    y_ = value;
    if (!animation_ || isCloud() || (bosterType_ && *bosterType_ == BoosterType::STEP_CANCEL)) return;
    animation_->setY(stageToLayer({x_, y_}).y);
}

// The offset counts from the starting point, not from the current place, so calls do not add up:
// from 300, an offset of 20 gives 320 and a following 5 gives 305.
void BoosterAnimation::fieldCoordYChanged(double offset) {
    if (!animation_ || !initPoint_) return;
    setY(initPoint_->y + offset);
}

// An empty slot or a clip that is not a cloud fails the cast, and the call is ignored.
void BoosterAnimation::setDestroyableIndexes(const std::vector<std::shared_ptr<Block>>& rows, int32_t which) {
    auto* cloud = dynamic_cast<TuchaFx*>((which == 0 ? animation_ : animation2_).get());
    if (cloud) cloud->setDestroyableIndexes(rows);
}

void BoosterAnimation::updateTargetBlock(const std::shared_ptr<Block>& block) {
    if (auto* clip = effectOf(animation_)) clip->changeBlock(block);
}

std::shared_ptr<vexel::DisplayNode> BoosterAnimation::displayObject() const {
    return animation_;
}
std::shared_ptr<vexel::DisplayNode> BoosterAnimation::displayObject2() const {
    return animation2_;
}

void BoosterAnimation::doActionAnimation(MiddleCallback middle, Callback finish) {
    if (almostDead_) return;
    almostDead_ = true;
    // An empty argument leaves the callback given at construction in place.
    if (finish) callback_ = std::move(finish);
    if (middle) callbackPreFinish_ = std::move(middle);
    // The clip's callbacks hold the controller: it lives on after the manager let go of it.
    auto self = shared_from_this();
    auto onFinish = [self] { self->finishPath(); };
    auto onMiddle = [self](std::optional<double> argument) { self->middlePath(argument); };
    // The booster's praise comes before its blocks go, so their count word cannot take its place.
    if (bosterType_) IngamePopupCreater::onBoosterUsed(*bosterType_);
    // The third cue can run the finish callback before the cloud itself has ended; `onFinish` then
    // finds it used up and only releases the clips.
    if (isCloud() && animation_) {
        if (auto* cloud = dynamic_cast<TuchaFx*>(animation_.get()))
            cloud->bigBadaBoom(
                onFinish, [onMiddle] { onMiddle(std::nullopt); }, [self] { self->finishOnce(); });
        // The second cloud gets no cues, otherwise the booster's work would be reported twice.
        if (auto* cloud = dynamic_cast<TuchaFx*>(animation2_.get()))
            cloud->bigBadaBoom(nullptr, nullptr, nullptr);
    } else if (auto* clip = effectOf(animation_)) {
        clip->action(onFinish, onMiddle);
    } else if (bosterType_) {
        // No clip could be built: the booster still does its work and is paid, in cue order.
        onMiddle(std::nullopt);
        onFinish();
    }
}

// Without a middle callback the middle cue counts as the finish. This also holds for a further
// plain cue, since the first one uses the callback up.
void BoosterAnimation::middlePath(std::optional<double> argument) {
    if (!callbackPreFinish_) {
        finishOnce();
        return;
    }
    if (argument) {
        // Progress reports can repeat, so the callback stays stored. Calling a copy lets it
        // replace or clear the member while it runs.
        auto call = callbackPreFinish_;
        call(argument);
        return;
    }
    // A plain cue takes the callback out before calling it, so a nested cue cannot run it again.
    // The explicit null is needed because a moved-from function has no guaranteed state.
    auto call = std::move(callbackPreFinish_);
    callbackPreFinish_ = nullptr;
    call(std::nullopt);
}

// The member is cleared before the call, which keeps the finish to one run even if the callback
// leads back here.
void BoosterAnimation::finishOnce() {
    if (!callback_) return;
    auto call = std::move(callback_);
    callback_ = nullptr;
    call();
}

void BoosterAnimation::finishPath() {
    // The finish callback may drop the last outside reference, and the members are still used
    // after it.
    auto keep = shared_from_this();
    finishOnce();
    callbackPreFinish_ = nullptr;
    releaseClips();
}

void BoosterAnimation::releaseClips() {
    for (auto* slot : {&animation_, &animation2_}) {
        // The slot is emptied before the clip is touched, so a nested release finds nothing, while
        // the local pointer keeps the clip alive until it has left its parent.
        auto clip = std::move(*slot);
        slot->reset();
        if (!clip) continue;
        if (auto* effect = effectOf(clip)) effect->destructor();
        clip->removeFromParent(true);
    }
}

void BoosterAnimation::doCancelAnimation(Callback callback) {
    if (almostDead_) return;
    almostDead_ = true;
    if (callback) callback_ = std::move(callback);
    for (auto* slot : {&animation_, &animation2_}) {
        // From here the controller no longer tracks the clip, so later moves do not reach it; it
        // must be held elsewhere, such as by its parent, to play its disappearance.
        auto clip = std::move(*slot);
        slot->reset();
        if (auto* effect = effectOf(clip)) effect->disappear();
    }
}

void BoosterAnimation::destroy() {
    // Listeners go first, so an event sent while the clips are being released cannot run a
    // callback.
    clipEvents_.clear();
    releaseClips();
}

// On a null result the callback has not been stored and will not run, so the caller must deal with
// that case itself.
std::shared_ptr<KeyFx> BoosterAnimation::KeyAnimationFX(int32_t x, int32_t y, Callback callback) {
    auto clip = build<KeyFx>();
    if (!clip) return nullptr;
    callback_ = std::move(callback);
    animation_ = clip;
    placeInLayer(clip, {static_cast<double>(x), static_cast<double>(y)});
    return clip;
}

// The brush counterpart of `KeyAnimationFX`, with the same rule for a null result.
std::shared_ptr<KistochkaAnimated> BoosterAnimation::NippesAnimation(int32_t x, int32_t y,
                                                                     Callback callback) {
    auto clip = build<KistochkaAnimated>();
    if (!clip) return nullptr;
    callback_ = std::move(callback);
    animation_ = clip;
    placeInLayer(clip, {static_cast<double>(x), static_cast<double>(y)});
    return clip;
}

void BoosterAnimation::init(const std::shared_ptr<vexel::DisplayNode>& clip, Callback callback,
                            const std::string& mode) {
    if (!clip) return;
    callback_ = std::move(callback);
    animation_ = clip;
    if (auto container = fieldContainer()) container->addChild(clip);
    // The controller holds the subscriptions, so a strong pointer in a listener would close a
    // cycle and keep it alive. This needs a controller already owned by a shared pointer.
    std::weak_ptr<BoosterAnimation> weak = weak_from_this();
    clipEvents_.push_back(clip->addEventListener(EngineEvents::FINISH_ANIMATION, [weak](vexel::Event&) {
        if (auto self = weak.lock()) self->finishPath();
    }));
    if (mode == MIDL)
        clipEvents_.push_back(clip->addEventListener(EngineEvents::MIDL_ANIMATION, [weak](vexel::Event&) {
            // The 0 is a real argument, not an absent one, so `middlePath` treats the event as a
            // progress report and keeps the callback for the next.
            if (auto self = weak.lock()) self->middlePath(0);
        }));
}

}  // namespace nestora
