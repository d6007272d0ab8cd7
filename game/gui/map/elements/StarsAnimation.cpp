/*
 * Shows a won level's stars either still or animated. The animated path runs from
 * activeAnimationStars through startAnimated and, once the label has played out, into floatStars,
 * which hands the star parts one by one to a StarAnimation. If windows are open, it first waits
 * for the event that they are cleared. Hovering pauses and resumes the same float set, or creates
 * it if there is none yet.
 */
#include "game/gui/map/elements/StarsAnimation.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/map/elements/StarAnimation.h"
#include "game/gui/utils/WindowMonitor.h"
#include "vexel/animation/Animator.h"

namespace nestora {

namespace {

bool isStarCount(int count) {
    return count >= 1 && count <= 3;
}

std::string label(int count) {
    return "stars" + std::to_string(count);
}

}  // namespace

StarsAnimation::StarsAnimation()
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    isMustRemove = false;
}

void StarsAnimation::activeAnimationStars(int count) {
    activeStars = true;
    initAnimation = true;
    colStars = count;
    if (WindowMonitor::colOpenWindows() == 0) {
        startAnimated();
        return;
    }
    queueCleared_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CLEAR_ALL_WINDOS_MONITOR, [this](const GameEvent&) {
            // Dropping the subscription inside its own handler makes it one-shot, so later
            // clearings do not replay the stars.
            queueCleared_.reset();
            startAnimated();
        });
}

void StarsAnimation::startAnimated() {
    if (!layout()) return;
    if (!isStarCount(colStars)) {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ANIMAION_STARS_COMPLETE);
        return;
    }
    show(
        label(colStars) + "_stop", [this] { floatStars(); }, label(colStars));
}

void StarsAnimation::activeNotAnimationStars(int count) {
    activeStars = false;
    colStars = count;
    if (!isStarCount(count) || !layout()) return;
    // Count 2 looks up "stars2_stop"; without a positive frame the playback position is left
    // alone.
    const int frame = getFrameByLabel(label(count) + "_stop");
    if (frame > 0) seekAndStop(frame);
}

void StarsAnimation::newFloat() {
    // The old set is destroyed first, so that its tweens let go of the stars before a new set
    // moves them.
    if (starsAnim_) starsAnim_->destroy();
    starsAnim_ = std::make_shared<StarAnimation>();
}

void StarsAnimation::floatStars() {
    // Clears the callback given to show, so that a later end of playback does not float the stars
    // again.
    setOnComplete(nullptr);
    newFloat();
    auto& animator = vexel::Animator::shared();
    std::weak_ptr<vexel::DisplayNode> self = weak_from_this();
    auto later = [this, self, &animator](double ms, const std::string& partName, bool last) {
        animator.delayCall(
            [this, self, partName, last] {
                if (!self.expired()) floatStar(partName, last);
            },
            ms);
    };
    // Delays count from this call, not from the previous star: three stars start at 0, 500 and 900
    // ms. Only the step marked last sends the completion event.
    switch (colStars) {
        case 1:
            floatStar("STAR_CANDY__3", true);
            break;
        case 2:
            floatStar("STAR_CANDY__5", false);
            later(400, "STAR_CANDY__4", true);
            break;
        case 3:
            floatStar("STAR_CANDY__3", false);
            later(500, "STAR_CANDY__4", false);
            later(900, "STAR_CANDY__5", true);
            break;
        default:
            break;
    }
}

void StarsAnimation::floatStar(const std::string& partName, bool last) {
    // A step that comes after the stars lost their layout does nothing.
    if (!layout() || !starsAnim_) return;
    if (auto star = part(partName)) starsAnim_->setAnimation(star);
    // Sent even when the star part is missing, so that whoever waits for the event is not held up.
    if (last) VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::ANIMAION_STARS_COMPLETE);
}

void StarsAnimation::activeAnimationStarsHover(int count) {
    activeStars = true;
    colStars = count;
    // A set that already exists only resumes its legs. Otherwise the stars float without the label
    // being played first, and the completion event is sent on this path too.
    if (initAnimation && starsAnim_) {
        starsAnim_->start();
        return;
    }
    initAnimation = true;
    floatStars();
}

void StarsAnimation::stopAnimationHover() {
    if (starsAnim_) starsAnim_->stop();
    activeStars = false;
}

void StarsAnimation::destructor() {
    // The constructor clears isMustRemove, so a call has no effect until the flag is set again; a
    // repeated call stops at isDestroyed.
    if (!isMustRemove || isDestroyed()) return;
    queueCleared_.reset();
    // Moving the pointer out leaves starsAnim_ null before the set is destroyed.
    if (auto floats = std::move(starsAnim_)) floats->destroy();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
