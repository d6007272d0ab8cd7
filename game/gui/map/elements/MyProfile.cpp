/*
 * Shows the player's photo and carries it from one road point to the next. A photo built with
 * needAnimation listens for the event of a newly opened point; travel() then puts a hidden arrival
 * photo on that point and tweens this one towards it, and arrive() reveals the arrival and
 * destroys this photo. If the photo is destroyed earlier, destructor() drops the subscription, the
 * tween and the arrival pointer itself.
 */
#include "game/gui/map/elements/MyProfile.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/map/elements/RoadPoint.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/VexelAvatarLoader.h"
#include "game/utils/GameUtils.h"
#include "vexel/animation/Animator.h"

namespace nestora {

MyProfile::MyProfile(double x, double y, bool needAnimation)
    : BaseVexelDialog(KEY, exactLayout(KEY), false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      activeX(x),
      activeY(y),
      isNeedAnimation(needAnimation) {
    setName("myProfile");
    show();
    if (!isNeedAnimation) return;
    finishAnimation_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::ROAD_POINT_FINISH_ANIMATION, [this](const GameEvent& event) { travel(event); });
}

void MyProfile::onNewElementAdded(const std::string& partName) {
    if (partName != "PHOTO_ICON") return;
    // Offline the record has no photo address and the placeholder face stays.
    VexelAvatarLoader::setUserAvatar(KroSocApi::iam.photo, KroSocApi::iam.first_name,
                                     KroSocApi::network_user_id, partName, dialog().get(), 1);
}

void MyProfile::travel(const GameEvent& event) {
    // An arrival already set means the travel has begun, so a second event is ignored.
    if (isDestroyed() || arrival_) return;
    const auto* container = event.data.ref<std::shared_ptr<RoadPoint>>("container");
    const auto& data = event.data.data;
    if (!container || !*container || !data->is_object()) return;
    finishAnimation_.reset();
    auto pin = shared_from_this();
    const double newX = JsonValue::toNumber(data->value("x", nlohmann::json()), 0);
    const double newY = JsonValue::toNumber(data->value("y", nlohmann::json()), 0);
    const auto offset = data->value("offset", nlohmann::json::object());
    const double offsetX = JsonValue::toNumber(offset.value("x", nlohmann::json()), 0);
    const double offsetY = JsonValue::toNumber(offset.value("y", nlohmann::json()), 0);

    // The arrival is itself of the travelling kind, so it can make the next trip from the new
    // point.
    arrival_ = std::make_shared<MyProfile>(newX, newY, true);
    arrival_->setPosition(offsetX, offsetY);
    arrival_->setVisible(false);
    (*container)->addChild(arrival_);

    // The target is measured from the old road point, this photo's parent. Going from a point at x
    // 300 to one at 420 with an offset of -60 gives 420 - 300 - 60 = 60.
    double targetX = newX - activeX + offsetX;
    double targetY = newY - activeY + offsetY;
    User* user = Config::iam.get();
    if (user && user->lastLocaton() < user->loc()) {
        // Across a location: from point 15 up to point 1 of the new location, one location height.
        const int32_t location = user->loc();
        const double x1 = GameUtils::getPositionLeveByNomber(1, location, "X");
        const double x15 = GameUtils::getPositionLeveByNomber(Config::LEVELS_IN_ONE_LOCATION, location, "X");
        const double y1 = GameUtils::getPositionLeveByNomber(1, location, "Y");
        const double y15 = GameUtils::getPositionLeveByNomber(Config::LEVELS_IN_ONE_LOCATION, location, "Y");
        targetX = x1 - x15 + offsetX;
        // Without offset, y1 = 200 and y15 = -250 give (512 - 200) + (512 - 250) = 574, so the
        // photo glides to y -574.
        targetY = offsetY - std::fabs((512 - y1) + (512 + y15));
    }
    activeX = -targetX;
    activeY = -targetY;
    tween_ = vexel::Animator::shared().tween(pin, Config::TIME_MOVE_AVATAR * 1000);
    tween_->moveTo(targetX, targetY).onComplete([this] { arrive(); });
}

void MyProfile::arrive() {
    auto pin = shared_from_this();
    if (tween_) vexel::Animator::shared().remove(tween_.get());
    tween_.reset();
    WindowMonitor::activedialog();
    // Moved out of the member, the arrival lives on as a child of the new point and is untouched
    // by the destructor() call below.
    if (auto arrival = std::move(arrival_)) arrival->setVisible(true);
    if (parent()) removeFromParent(false);
    // destructor() ignores the call while this flag is off.
    isMustRemove = true;
    destructor();
}

void MyProfile::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    auto pin = shared_from_this();
    finishAnimation_.reset();
    if (tween_) vexel::Animator::shared().remove(tween_.get());
    tween_.reset();
    arrival_.reset();
    BaseVexelDialog::destructor();
    if (parent()) removeFromParent(false);
}

}  // namespace nestora
