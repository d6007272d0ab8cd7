/*
 * Drives a labelled animation from state to state, each show call playing to a label and
 * optionally starting from another. The opening run and the cyan button both lead into connecting,
 * which chains its steps through completion callbacks. Those callbacks hold weak references, so a
 * dialog destroyed in mid-animation ends the chain quietly. start needs the object to be owned by
 * a shared_ptr already, because it calls shared_from_this.
 */
#include "game/gui/dialogs/MenuFbConnect.h"

#include <memory>

#include "game/figures/User.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/mobile/Config.h"

namespace nestora {

MenuFbConnect::MenuFbConnect() : BaseVexelDialog(KEY, nullptr, true, true) {}

bool MenuFbConnect::elementIsEnabledToAdd(const std::string& partName) {
    // The login panel's own plate, shorter than the dialog's which holds the state buttons too.
    return partName != "FB_CONNECT_PANEL_BODY";
}

bool MenuFbConnect::afterNewLocation() {
    return Config::iam && Config::iam->isNewLoc;
}

void MenuFbConnect::start() {
    if (afterNewLocation()) {
        show("pause_2");
        return;
    }
    std::weak_ptr<MenuFbConnect> weak = std::static_pointer_cast<MenuFbConnect>(shared_from_this());
    show(
        "connecting_in",
        [weak] {
            if (auto dialog = weak.lock()) dialog->connecting();
        },
        "stop_1");
}

void MenuFbConnect::connecting() {
    std::weak_ptr<MenuFbConnect> weak = std::static_pointer_cast<MenuFbConnect>(shared_from_this());
    // Each step starts from the completion of the one before. The new-location flag is read again
    // at the end, so a change during the animation decides between "pause_2" and "menu".
    show("connecting_in", [weak] {
        auto dialog = weak.lock();
        if (!dialog) return;
        dialog->show("connecting", [weak] {
            auto shown = weak.lock();
            if (!shown) return;
            if (afterNewLocation())
                shown->show("pause_2");
            else
                shown->show("menu", nullptr, "loading_menu");
        });
    });
}

std::string MenuFbConnect::stateShown() const {
    if (!layout()) return {};
    // Compares the current frame with each label's frame in this order; if two labels share a
    // frame, the earlier one is returned. Without a layout the result is empty.
    for (const char* label : {"stop_1", "connecting_in", "connecting", "loading_menu", "menu", "play_2",
                              "stop_2", "pause_2", "finish"})
        if (layout()->labelFrame(label) == curFrame()) return label;
    return {};
}

void MenuFbConnect::closeDialog() {
    hide();
}

void MenuFbConnect::onTouchHeader(const std::string& partName) {
    if (partName == "BTN_CLOSE_BODY") {
        closeDialog();
    } else if (partName == "BTN_BLUE_4" || partName == "BTN_BLUE_4__2") {
        show("stop_2", nullptr, "play_2");
    } else if (partName == "BTN_BLUE_4__3") {
        show("stop_2");
    } else if (partName == "BTN_CYAN_1") {
        std::weak_ptr<MenuFbConnect> weak = std::static_pointer_cast<MenuFbConnect>(shared_from_this());
        show("stop_1", [weak] {
            if (auto dialog = weak.lock()) dialog->connecting();
        });
    }
}

}  // namespace nestora
