/*
 * Plays labelled segments of a layout timeline and turns their ends, and chosen frames, into
 * callbacks for whoever drives the booster. A tick cleans if asked, draws through the base, then
 * calls `afterDraw`, where subclasses compare the frame counter with their cues. `beginAction` and
 * `playCancel` store the callbacks that later segment ends consume. Callbacks may release the clip
 * while it is still running, so the code pins itself, rechecks `isDestroyed` and moves functions
 * out of members before calling them.
 */
#include "game/gui/game/boosters/BoosterEffectClip.h"

#include <algorithm>

#include "game/gameplay/blocks/Block.h"
#include "game/gameplay/interfaces/IActivatingByColor.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/utils/GameUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

// An exact key has its layout fetched here; an oriented one hands the base a null layout and just
// the key.
BoosterEffectClip::BoosterEffectClip(std::string className, const std::string& key, Key lookup, bool loops)
    : ElementIngame(key, lookup == Key::Exact ? exactLayout(key) : nullptr, true, loops),
      className_(std::move(className)) {
    setName(className_);
}

BoosterEffectClip::~BoosterEffectClip() = default;

void BoosterEffectClip::tick() {
    auto pin = shared_from_this();
    if (_useSmartClean) clear();
    if (isDestroyed()) return;
    ElementIngame::tick();
    if (isDestroyed()) return;
    afterDraw();
}

int32_t BoosterEffectClip::labelFrame(const std::string& label) const {
    return layout() ? layout()->labelFrame(label) : 0;
}

void BoosterEffectClip::playSegment(const std::string& start, const std::string& stop, Callback onEnd) {
    show(stop, std::move(onEnd), start);
}

// With "start", "loop1", "loop1", "goto_loop1", the first pass runs start to loop1, and each later
// pass loop1 to goto_loop1.
void BoosterEffectClip::playCycling(const std::string& start, const std::string& stop,
                                    const std::string& loop, const std::string& repeat) {
    // Each end of the loop asks for it again, until another request replaces the callback (the
    // clip owns it and drops it at its release, so `this` is alive whenever it runs).
    playSegment(start, stop, [this, loop, repeat] { playCycling(loop, repeat, loop, repeat); });
}

void BoosterEffectClip::endCancel(Callback then) {
    auto pin = shared_from_this();
    // The callback runs before the release, so it still finds the clip undestroyed.
    if (then) then();
    release();
}

void BoosterEffectClip::startMovie(const std::shared_ptr<vexel::FrameClip>& movie) {
    // A part can be added again with the same movie; the search keeps it from being scheduled
    // twice.
    if (!movie || std::find(arrAnimated_.begin(), arrAnimated_.end(), movie) != arrAnimated_.end()) return;
    arrAnimated_.push_back(movie);
    vexel::Animator::shared().add(movie);
    movie->play();
}

void BoosterEffectClip::startPartMovie(const std::string& partName) {
    auto movie = partObject<vexel::FrameClip>(partName);
    // Hidden movies are skipped, so a caller that hides a part must do so before this call.
    if (movie && movie->visible() && movie->numFrames() > 1) startMovie(movie);
}

void BoosterEffectClip::setPartVisible(const std::string& partName, bool visible) {
    auto holder = part(partName);
    if (!holder) return;
    holder->setVisible(visible);
    if (auto object = holder->object()) object->setVisible(visible);
}

void BoosterEffectClip::runOnce(Callback& callback) {
    if (!callback) return;
    // The local copy keeps the function alive if the call releases the clip, which nulls the
    // members, and a nested call finds nothing to run.
    auto call = std::move(callback);
    callback = nullptr;
    call();
}

void BoosterEffectClip::beginAction(Callback finish, MiddleCallback middle) {
    onActionComplete_ = std::move(finish);
    onReadyToContinue_ = std::move(middle);
    acting_ = true;
}

void BoosterEffectClip::runMiddleOnce() {
    if (!onReadyToContinue_) return;
    auto call = std::move(onReadyToContinue_);
    onReadyToContinue_ = nullptr;
    call(std::nullopt);
}

void BoosterEffectClip::playCancel(const std::string& start, const std::string& stop, Callback then) {
    onDisappearComplete_ = std::move(then);
    playSegment(start, stop, [this] { endCancel(std::move(onDisappearComplete_)); });
}

std::string BoosterEffectClip::colorOf(const std::shared_ptr<Block>& block) {
    const auto* coloured = dynamic_cast<const IActivatingByColor*>(block.get());
    return coloured ? GameUtils::upperCase(coloured->color()) : std::string();
}

std::optional<std::vector<std::string>> BoosterEffectClip::colorsOf(const std::shared_ptr<Block>& block) {
    const auto* coloured = dynamic_cast<const IActivatingByColor*>(block.get());
    // An empty list is reported like a block without colours, so callers test one case.
    if (!coloured || coloured->colors().empty()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& c : coloured->colors()) out.push_back(GameUtils::upperCase(c));
    return out;
}

void BoosterEffectClip::destructor() {
    if (isDestroyed()) return;
    // Pending callbacks are dropped, not run: a clip destroyed in mid-action never reports its
    // finish.
    onActionComplete_ = nullptr;
    onReadyToContinue_ = nullptr;
    onDisappearComplete_ = nullptr;
    for (const auto& movie : arrAnimated_) {
        vexel::Animator::shared().remove(movie.get());
        movie->stop();
    }
    arrAnimated_.clear();
    ElementIngame::destructor();
}

void BoosterEffectClip::release() {
    // If a cancel callback releases the clip itself, the release that follows in `endCancel` stops
    // here.
    if (released_) return;
    released_ = true;
    auto pin = shared_from_this();
    destructor();
    removeFromParent(true);
}

}  // namespace nestora
