/*
 * Shows a picture that turns a little each frame while something loads. When created for a level,
 * it also listens for the load failing, and then takes down the level and itself and opens the
 * no-connection dialog.
 */
#include "game/utils/LoaderClip.h"

#include <cmath>
#include <numbers>

#include "game/AssetLib.h"
#include "game/events/EngineEvents.h"
#include "game/gameplay/PlayWindow.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/map/Map.h"
#include "game/net/Connection.h"
#include "vexel/display/ImageNode.h"
#include "vexel/events/EventType.h"

namespace nestora {

LoaderClip::LoaderClip(bool isLevelLoading) : isLevelLoading_(isLevelLoading) {
    picture_ = AssetLib::getGuiTexture("LOADER_CLIP");
    if (picture_) {
        picture_->setSmoothing(true);
        // Puts the picture's middle on the clip's origin, which the rotation turns about. Rounding
        // keeps whole pixels: a width of 65 gives -32.
        picture_->setPosition(-std::floor(picture_->width() / 2), -std::floor(picture_->height() / 2));
    }
}

// Create clips here: onLevelLoadError() calls shared_from_this(), which needs a shared owner.
std::shared_ptr<LoaderClip> LoaderClip::make(bool isLevelLoading) {
    auto clip = std::make_shared<LoaderClip>(isLevelLoading);
    clip->start();
    return clip;
}

void LoaderClip::start() {
    if (picture_) addChild(picture_);
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) {
        setRotation(rotation() + DEGREES_PER_FRAME * std::numbers::pi / 180);
    });
    if (isLevelLoading_)
        loadError_ = Connection::GLOBAL_DISPATCHER().addEventListener(
            EngineEvents::LEVEL_LOAD_ERROR, [this](const GameEvent&) { onLevelLoadError(); });
}

void LoaderClip::onLevelLoadError() {
    // Holds the clip until the method ends, since destroying the level or leaving the parent may
    // release its last owner.
    auto keep = std::static_pointer_cast<LoaderClip>(shared_from_this());
    // Ends the subscription, so this clip handles one failure only.
    loadError_.reset();
    if (DisplayManager::exists())
        if (auto level = DisplayManager::getInstance().playWindow) level->destroyLevel();
    Map::IS_BLOCKED = false;
    if (parent()) removeFromParent(true);
    DisplayManager::openDialog(DisplayManager::SHOW_NO_CONNECTION);
}

vexel::Rect LoaderClip::localBounds() const {
    // Without a picture the clip has an empty area.
    if (!picture_) return {};
    return {picture_->x(), picture_->y(), picture_->width(), picture_->height()};
}

}  // namespace nestora
