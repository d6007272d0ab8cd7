/*
 * Moves a pet item with the player's touch in three parts: a touch that begins on the item starts
 * the drag, stage touches refresh the stored pointer, and the frame listener copies that pointer
 * to the item's position. The handlers share dragging_ and the two pointer fields. The listeners
 * are made in the constructor and nowhere else, so an item that has left the stage cannot be
 * dragged again when it is put back.
 */
#include "game/tamagotchi/items/PetItemBase.h"

#include <utility>

#include "game/AssetLib.h"
#include "game/figures/User.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {
constexpr double kPictureScale = 0.5;

bool petSleeps() {
    // Without Config::iam the pet counts as awake, so the drag is allowed.
    return Config::iam && Config::iam->tamagotchiModel().state() == PetStates::SLEEP;
}
}  // namespace

PetItemBase::PetItemBase() : PetItemBase(std::string()) {}

PetItemBase::PetItemBase(std::string boosterType) : boosterType_(std::move(boosterType)) {
    using vexel::EventDispatcher;
    ownTouches_ = addEventListener(
        vexel::EventType::Touch,
        EventDispatcher::typed<vexel::TouchEvent>([this](vexel::TouchEvent& e) { onOwnTouch(e); }));
    // Listening on the stage keeps the drag going when the pointer outruns the item.
    if (Config::vexelStage)
        stageTouches_ = Config::vexelStage->addEventListener(
            vexel::EventType::Touch,
            EventDispatcher::typed<vexel::TouchEvent>([this](vexel::TouchEvent& e) { onStageTouch(e); }));
    removed_ =
        addEventListener(vexel::EventType::RemovedFromStage, [this](vexel::Event&) { dropListeners(); });
    frames_ = addEventListener(vexel::EventType::EnterFrame, [this](vexel::Event&) { followPointer(); });
}

PetItemBase::~PetItemBase() = default;

void PetItemBase::initGraphics(const std::string& pictureName) {
    const auto picture = AssetLib::getGuiTexture(pictureName);
    if (!picture) return;
    picture->setScale(kPictureScale);
    // The scale is set first, so the offsets come from the halved size: a picture 80 wide at full
    // size gets x = -20.
    picture->setPosition(-picture->width() / 2, -picture->height() / 2);
    addChild(picture);
}

void PetItemBase::onOwnTouch(const vexel::TouchEvent& event) {
    if (petSleeps()) return;
    if (const vexel::Touch* began = event.getTouch(this, vexel::TouchPhase::Began)) {
        pointerX_ = began->globalX;
        pointerY_ = began->globalY;
        dragging_ = true;
    } else if (event.getTouch(this, vexel::TouchPhase::Ended)) {
        dragging_ = false;
    }
}

void PetItemBase::onStageTouch(const vexel::TouchEvent& event) {
    for (const vexel::Touch& touch : event.touches()) {
        pointerX_ = touch.globalX;
        pointerY_ = touch.globalY;
        // The end of a touch anywhere on the stage ends the drag, even if it began elsewhere.
        if (touch.phase == vexel::TouchPhase::Ended) dragging_ = false;
    }
}

void PetItemBase::followPointer() {
    if (!dragging_ || !Config::tamagotchiActiveZone) return;
    const vexel::Rect& zone = *Config::tamagotchiActiveZone;
    // The edges are excluded and the axes are tested apart: with a zone from x 100 to 500, a
    // pointer at x 600 leaves x as it was while y can still follow.
    if (pointerX_ > zone.left() && pointerX_ < zone.x + zone.width) setX(pointerX_);
    if (pointerY_ > zone.y && pointerY_ < zone.y + zone.height) setY(pointerY_);
}

void PetItemBase::dropListeners() {
    dragging_ = false;
    ownTouches_.reset();
    stageTouches_.reset();
    frames_.reset();
    removed_.reset();
}

}  // namespace nestora
