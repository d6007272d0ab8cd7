/*
 * Shows the wheel's icon and opens the wheel dialog on a single tap. The constructor starts the
 * showing, and showed() then adds the touch square, effect and tooltip. If WheelController reports
 * free at construction, the icon loops until a CHANGE_MOVE_TYPE event clears the flag.
 */
#include "game/wheel/BtnringIcon.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TouchQuad.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/wheel/WheelController.h"
#include "game/wheel/WheelLinks.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

BtnringIcon::BtnringIcon()
    : BaseVexelDialog("BTN_RING_ICON", nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      free_(WheelController::getInstance().free) {
    if (free_)
        moveType_ = VexelGlobalEventDispatcher::instance().addEventListener(EngineEvents::CHANGE_MOVE_TYPE,
                                                                            [this](const GameEvent&) {
                                                                                // The first event ends the subscription, and
                                                                                // clearing free_ keeps a later showed() from
                                                                                // restarting the loop.
                                                                                moveType_.reset();
                                                                                free_ = false;
                                                                                setLoop(false);
                                                                            });
    show(KEY_FINISH, [this] { showed(); });
}

void BtnringIcon::showed() {
    // The square doubles as the mark that setup is done, so a repeated call adds no second
    // listener or tooltip.
    if (!square_) {
        auto square = std::make_shared<TouchQuad>(SQUARE, SQUARE);
        square->setName(TOUCH_SQUARE);
        const vexel::Rect bounds = getBounds(this);
        // Centres the square on the icon: with x 10, width 100 and a SQUARE of 60, it lands at 10
        // + 50 - 30 = 30.
        square->setPosition(bounds.x + bounds.width / 2 - SQUARE / 2,
                            bounds.y + bounds.height / 2 - SQUARE / 2);
        square->setTouchable(true);
        addChild(square);
        square_ = square;
        setTouchable(true);
        touch_ = square->addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) { onTouch(e); });
        // shared_from_this() needs an owning shared_ptr, so this step can't run while the
        // constructor is still at work.
        if (auto& add = ScreenSources::get().addEffect) add(*this, {shared_from_this()}, "jelly");
        Tooltip::addToolTipOnDisplayObject(shared_from_this(), ScreenSources::text("coleso_name"),
                                           ScreenSources::text("coleso_title"));
    }
    if (free_ && !loop()) {
        setLoop(true);
        resumeFramePasses();
    }
}

void BtnringIcon::onTouch(vexel::Event& event) {
    auto* touch = dynamic_cast<vexel::TouchEvent*>(&event);
    // Gestures with two or more fingers are ignored.
    if (!touch || touch->touches().size() != 1) return;
    const auto& t = touch->touches().front();
    // Acts on release only, and the second tap of a double tap has a tapCount of 2, so it doesn't
    // open the dialog again.
    if (t.phase != vexel::TouchPhase::Ended || t.tapCount != 1) return;
    if (auto& open = WheelLinks::get().openDialog) open(DisplayManager::SHOW_WHEEL);
}

void BtnringIcon::destructor() {
    // A repeated call stops here; the first one releases the listeners and tooltip before the base
    // class tears down.
    if (isDestroyed()) return;
    moveType_.reset();
    touch_.reset();
    Tooltip::deleteToolTipByDisplayObject(this);
    square_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
