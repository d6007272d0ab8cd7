/*
 * Carries the picture of the chosen booster along with a hovering pointer. One shared cursor
 * exists at a time: `create` replaces it, measures the field, puts it on the stage and subscribes
 * to touches. Each hover then moves it and, when it has a picture, decides by the field's
 * rectangle whether that picture or the manager's own animation is shown. `destroy` undoes all of
 * this.
 */
#include "game/gui/game/boosters/BoosterCursor.h"

#include "game/AssetLib.h"
#include "game/config/BoosterType.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gui/fabrics/ElementsCreator.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/mobile/Config.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/display/Stage.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
constexpr double CELL = 70;
constexpr int W = 9;
// The pictures carried below the pointer stand this far under it.
constexpr double BELOW_POINTER = 50;
constexpr double SMALL = 0.7;

// A static inside the function is built on first use, so it does not depend on the order in which
// other files' statics start.
std::shared_ptr<BoosterCursor>& slot() {
    static std::shared_ptr<BoosterCursor> cursor;
    return cursor;
}

const vexel::TestReset resetsBoosterCursor{vexel::ResetStage::Services, &BoosterCursor::resetForTests};
}  // namespace

const std::shared_ptr<BoosterCursor>& BoosterCursor::current() {
    return slot();
}

void BoosterCursor::create(const std::string& boosterName) {
    destroy();
    slot() = std::make_shared<BoosterCursor>(boosterName);
    auto cursor = slot();
    // Measured once per cursor: if the layer moves or is rescaled later, the rectangle stays as it
    // was.
    cursor->computeFieldRect();
    if (!Config::vexelStage) return;
    Config::vexelStage->addChild(cursor);
    // The cursor owns this subscription, so the handler holds it weakly and cannot keep it alive.
    std::weak_ptr<BoosterCursor> weak = cursor;
    cursor->stageTouches_ =
        Config::vexelStage->addEventListener(vexel::EventType::Touch, [weak](vexel::Event& e) {
            auto* te = dynamic_cast<vexel::TouchEvent*>(&e);
            if (auto c = weak.lock(); c && te) c->onStageTouch(*te);
        });
}

// The slot is emptied first, so `current` is already null during the teardown, while the local
// pointer keeps the cursor alive through it.
void BoosterCursor::destroy() {
    auto cursor = std::move(slot());
    slot().reset();
    if (cursor) cursor->teardown();
}

void BoosterCursor::resetForTests() {
    destroy();
}

BoosterCursor::BoosterCursor(const std::string& boosterName) : boosterName_(boosterName) {
    setName("boosterCursor");
    // Hidden until the first hover, since no pointer position is known before that.
    setVisible(false);
    setTouchable(false);
    addPicture();
}

void BoosterCursor::addPicture() {
    const double scale = Config::my_scale > 0 ? Config::my_scale : 1;
    std::shared_ptr<vexel::DisplayNode> picture;
    double factor = 1, dy = 0;
    using B = BoosterType;
    if (boosterName_ == B::PETARD || boosterName_ == B::ROCKET) {
        picture = ElementsCreator::get(GameElementCreater::TUCHA_ANGRY);
        dy = BELOW_POINTER;
    } else if (boosterName_ == B::PICK) {
        picture = AssetLib::getGameElement("BUSTER_LOJKA_ANIMATE");
        factor = SMALL;
    } else if (boosterName_ == B::BALL) {
        picture = GameElementCreater::get("BUBBLE_RED_STATIC");
        factor = SMALL;
    } else if (boosterName_ == B::NIPPERS) {
        picture = AssetLib::getGameElement("BUSTER_KISTOCHKA_STATIC");
        factor = SMALL;
    } else if (boosterName_ == B::KEY) {
        picture = AssetLib::getGameElement("BUSTER_KEY_ANIMATE");
    } else if (boosterName_ == B::SPRING) {
        picture = GameElementCreater::get(GameElementCreater::PRUJINKA_STATIC);
        dy = BELOW_POINTER;
    } else if (boosterName_ == B::RAINBOW) {
        picture = GameElementCreater::get(GameElementCreater::BUBBLE_FX13);
        dy = BELOW_POINTER;
    }
    if (!picture) return;  // the step cancel, or a picture the content lacks
    // Both factors multiply: a screen scale of 2 with the small factor 0.7 gives 1.4. A screen
    // scale of zero or less counts as 1.
    picture->setScale(scale * factor);
    picture->setY(dy);
    picture->setTouchable(false);
    addChild(picture);
    picture_ = picture;
    // Set only once a picture is attached; from then on `onStageTouch` hides the cursor over the
    // field.
    hideOverField_ = true;
}

void BoosterCursor::computeFieldRect() {
    auto layer = IngameWindow::getAnimationLayer();
    if (!layer) return;
    const vexel::Point origin = layer->localToGlobal({0, 0});
    const vexel::Point scale = SpritesUtils::getScaleRecursive(layer.get());
    const double s = VersionGame::MOBILE && Config::my_scale > 0 ? Config::my_scale : 1;
    // The side of nine cells on screen: 630 at full scale, 315 when one of the scales is 0.5. The
    // layer's accumulated scale is applied separately per axis below.
    const double side = W * CELL * Config::ingameScle * s;
    fieldRect_ = {origin.x, origin.y, side * scale.x, side * scale.y};
}

void BoosterCursor::onStageTouch(const vexel::TouchEvent& event) {
    const auto& touches = event.touches();
    // Only the first touch counts, and only while hovering; presses and drags leave the cursor
    // where it is.
    if (touches.empty() || touches.front().phase != vexel::TouchPhase::Hover) return;
    const auto& touch = touches.front();
    setPosition(touch.globalX, touch.globalY);
    if (!hideOverField_) {
        setVisible(true);
        return;
    }
    // The two pictures exclude each other: outside the field the cursor shows, inside it the
    // manager's animation does.
    const bool outside = !fieldRect_.contains(touch.globalX, touch.globalY);
    setVisible(outside);
    BoosterManager::animationVisible(!outside);
}

void BoosterCursor::teardown() {
    // Touches are cut off first, so none reaches a cursor that has lost its picture.
    stageTouches_.reset();
    if (picture_) {
        picture_->removeFromParent(true);
        picture_.reset();
    }
    removeFromParent(true);
}

}  // namespace nestora
