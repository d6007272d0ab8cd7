/*
 * Shows a clock picture inside a group and turns that group, so that the picture spins about its
 * middle. The subscriptions follow the stage: the first arrival starts the turning and the watch
 * for leaving, and leaving ends both and drops the picture and the group.
 */
#include "game/gui/game/boosters/fx/BoosterTimeIcon.h"

#include <cmath>

#include "game/AssetLib.h"
#include "game/gui/game/boosters/fx/ParticlePictures.h"
#include "game/utils/XPMath.h"
#include "vexel/events/EventType.h"

namespace nestora {

namespace P = ParticlePictures;

BoosterTimeIcon::BoosterTimeIcon() : spRolling_(std::make_shared<vexel::DisplayGroup>()) {
    // Without its picture the icon shows nothing and turns nothing.
    imgClocks_ = AssetLib::getBadNameElement("BUSTER_TIME_ICON_BODY");
    addChild(spRolling_);
    if (imgClocks_) {
        // Opposite offsets put the pivot at the picture's centre: for a width of 75 halfW is 37,
        // the picture sits at -37 and the group at 37, so the left edge is at 0 when unturned.
        double halfW = std::trunc(P::ownWidth(*imgClocks_) / 2);
        double halfH = std::trunc(P::ownHeight(*imgClocks_) / 2);
        imgClocks_->setPosition(-halfW, -halfH);
        spRolling_->addChild(imgClocks_);
        spRolling_->setPosition(halfW, halfH);
    }
    added_ = addEventListener(vexel::EventType::AddedToStage, [this](vexel::Event&) { firstOnStage(); });
}

void BoosterTimeIcon::firstOnStage() {
    // Dropped on first use, so a later arrival cannot start a second set of subscriptions.
    added_.reset();
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) {
        if (spRolling_) spRolling_->setRotation(spRolling_->rotation() + XPMath::toRad(5));
    });
    removed_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) { leftStage(); });
}

void BoosterTimeIcon::leftStage() {
    frames_.reset();
    removed_.reset();
    if (imgClocks_) imgClocks_->removeFromParent(true);
    imgClocks_.reset();
    if (spRolling_) spRolling_->removeFromParent(true);
    spRolling_.reset();
}

}  // namespace nestora
