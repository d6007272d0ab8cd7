/*
 * Shows a spinner that turns about its own centre from the moment start is called until it leaves
 * the stage.
 */
#include "game/mobile/LoaderClipMobile.h"

#include <cmath>
#include <numbers>

#include "game/mobile/BuiltinPictures.h"
#include "vexel/display/ImageNode.h"
#include "vexel/events/EventType.h"

namespace nestora {

LoaderClipMobile::LoaderClipMobile() {
    if (auto texture = BuiltinPictures::load("LOADER_CLIP")) {
        picture_ = std::make_shared<vexel::ImageNode>(texture);
        picture_->setSmoothing(true);
        // Shifts the picture by half its size in whole pixels: a width of 75 gives x = -37.
        picture_->setPosition(-std::floor(texture->width() / 2), -std::floor(texture->height() / 2));
    }
}

void LoaderClipMobile::start() {
    if (picture_) addChild(picture_);
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) {
        setRotation(rotation() + DEGREES_PER_FRAME * std::numbers::pi / 180);
    });
    // Leaving the stage is final: the turning stops and the picture is released, so localBounds is
    // empty from then on.
    removed_ = addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) {
        frames_.reset();
        removeChildren(0, -1, true);
        picture_.reset();
    });
}

vexel::Rect LoaderClipMobile::localBounds() const {
    if (!picture_) return {};
    return {picture_->x(), picture_->y(), picture_->width(), picture_->height()};
}

}  // namespace nestora
