/*
 * Builds the stack of friends' photos for one road point and runs its fan-out. A touch that ends
 * on a photo flips the open state, which sends the photos to their spread or stacked places. The
 * tweens run on the shared animator, so teardown takes them off before the photos are released.
 */
#include "game/gui/map/elements/MapAvatarContainer.h"

#include "game/figures/User.h"
#include "game/gui/map/elements/MapAvatar.h"
#include "game/mobile/Config.h"
#include "vexel/animation/Animator.h"
#include "vexel/events/EventType.h"

namespace nestora {

MapAvatarContainer::MapAvatarContainer(int32_t location, int32_t level) : location(location), level(level) {
    if (!Config::iam) return;
    for (const LevelUser& record : Config::iam->getFriendsInLevelLoc(location, level, 3)) {
        auto avatar = std::make_shared<MapAvatar>(&record);
        avatar->addEventListener(
            vexel::EventType::Touch,
            [this](vexel::Event& e) {
                if (auto* te = dynamic_cast<vexel::TouchEvent*>(&e)) onTouch(*te);
            },
            this);
        avatar->setX(static_cast<double>(_avatars.size()) * OFFEST_X);
        addChild(avatar);
        _avatars.push_back(std::move(avatar));
    }
    validShow_ = !_avatars.empty();
    addEventListener(
        vexel::EventType::RemovedFromStage,
        [this](vexel::Event&) {
            if (isMustRemove) destroy();
        },
        this);
}

void MapAvatarContainer::onTouch(const vexel::TouchEvent& event) {
    // The end of any touch on a photo, a drag's end included.
    for (const auto& avatar : _avatars)
        if (event.getTouch(avatar.get(), vexel::TouchPhase::Ended)) {
            toggle();
            return;
        }
}

void MapAvatarContainer::toggle() {
    auto& animator = vexel::Animator::shared();
    if (!toucAnimation) {
        toucAnimation = true;
        // Photo 0 stays where it is. With vectorMove -1, photo 2 goes to 2 × 85 × -1 = -170 in 2 ×
        // 0.4 × 1000 = 800 ms.
        for (size_t i = 1; i < _avatars.size(); ++i)
            moveAvatar(i, static_cast<double>(i) * DISTANCE_MOVE * vectorMove);
        return;
    }
    // A fan-out still running would compete with the way back over x, so its tweens go first.
    for (const auto& avatar : _avatars) animator.removeTweens(avatar.get());
    for (size_t i = 0; i < _avatars.size(); ++i) moveAvatar(i, static_cast<double>(i) * OFFEST_X);
    toucAnimation = false;
}

void MapAvatarContainer::moveAvatar(size_t index, double x) {
    const double ms = static_cast<double>(index) * TIME_SPEED_MOVE * 1000;
    auto& avatar = _avatars[index];
    // Index 0 gives a duration of zero, so x is set directly.
    if (ms <= 0) {
        avatar->setX(x);
        return;
    }
    // A finished tween leaves the scheduler by itself.
    vexel::Animator::shared().tween(avatar, ms)->animate("x", x);
}

void MapAvatarContainer::destroy() {
    // Keeps the container alive in case teardown drops its last other reference.
    auto pin = shared_from_this();
    for (const auto& avatar : _avatars) vexel::Animator::shared().removeTweens(avatar.get());
    _avatars.clear();
    dispose();
}

}  // namespace nestora
