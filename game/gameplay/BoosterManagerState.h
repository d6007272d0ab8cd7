#pragma once
// The booster manager's state for one level (its own files only).

#include <memory>
#include <optional>
#include <vector>

#include "game/gameplay/BoosterManager.h"
#include "vexel/animation/DelayedCall.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

struct BoosterManager::State {
    std::shared_ptr<MenuYesNo> panel;
    std::shared_ptr<BoosterAnimation> controller;
    /// Controllers let go while their clip still plays: the clip's callbacks hold them (and they
    /// the clip) until it ends, so the level's end must release them itself.
    std::vector<std::weak_ptr<BoosterAnimation>> playingOn;
    std::shared_ptr<BlockAnimated> bounce;
    std::shared_ptr<vexel::DisplayGroup> hitArea;
    vexel::Rect hitRect{};
    vexel::Subscription hitTouches;
    std::shared_ptr<vexel::Tween> glide;
    std::shared_ptr<vexel::DelayedCall> highlight;
    std::shared_ptr<vexel::DelayedCall> disarm;
    /// The undo list: none before `init` and after `destroy`.
    std::optional<std::vector<Snapshot>> steps;
    int32_t lastMoveCount = 0;
    bool movesBought = false;
    vexel::Subscription resize;
    vexel::Subscription movesBoughtSub;
};

}  // namespace nestora
