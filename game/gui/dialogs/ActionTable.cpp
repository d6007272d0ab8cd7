/*
 * Plays the map's sale sign and adjusts it part by part as the layout player creates the parts.
 * The constructor starts playback at once; the part hooks then leave out the timer, change the
 * caption and attach the pointer listener, and tick corrects the caption after the base pass.
 */
#include "game/gui/dialogs/ActionTable.h"

#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/vexel/VexelMouseCursor.h"
#include "game/mobile/Config.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

ActionTable::ActionTable()
    : BaseVexelDialog("ACTION_TABLE", nullptr, false, false, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_FINISH);
}

bool ActionTable::elementIsEnabledToAdd(const std::string& name) {
    return name != "TEXT_ACCIATIMER";
}

void ActionTable::onNewElementAdded(const std::string& name) {
    auto holder = part(name);
    if (!holder) return;
    if (name == "TEXT_ACCIA1" && Config::HAPPY_SALE_PRICE) {
        TextDialogCreater::setText(dialog().get(), dialogKey, name, "", "HAPPY_TEXT_DISCOUNT",
                                   TextDialogCreater::UPDATE);
    } else if (name == "ACTION_TABLE_BODY") {
        holder->setTouchable(true);
        bodyTouch_ = holder->addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onBodyTouch(*touch);
        });
    }
}

// The layout places the caption each frame; it stands a little lower than placed.
void ActionTable::tick() {
    BaseVexelDialog::tick();
    // Nothing is left to place if the base pass destroyed the sign.
    if (isDestroyed()) return;
    if (auto caption = part("TEXT_ACCIA1"); caption && layout()) {
        // Taken from the layout's Y and not the caption's current one, so the drop does not add
        // up: a Y of 40 gives 50 on each pass.
        for (const auto& entry : layout()->frame(curFrame()))
            if (entry.name == "TEXT_ACCIA1") caption->setY(entry.Y + CAPTION_DROP);
    }
}

void ActionTable::onBodyTouch(const vexel::TouchEvent& event) {
    auto body = part("ACTION_TABLE_BODY");
    if (!body) return;
    // A touch event without a hover on the body counts as the pointer having left, so the scale
    // goes back to 1.
    const bool hovering = event.getTouch(body.get(), vexel::TouchPhase::Hover) != nullptr;
    body->setScaleX(hovering ? HOVER_SCALE : 1);
    body->setScaleY(hovering ? HOVER_SCALE : 1);
    if (hovering)
        VexelMouseCursor::mouseHover();
    else
        VexelMouseCursor::mouseOver();
}

void ActionTable::destructor() {
    if (isDestroyed()) return;
    bodyTouch_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
