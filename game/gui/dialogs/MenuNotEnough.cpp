#include "game/gui/dialogs/MenuNotEnough.h"

#include "game/gui/utils/WindowMonitor.h"
#include "vexel/animation/Animator.h"

namespace nestora {

MenuNotEnough::MenuNotEnough(std::string color, std::string textKey, std::function<void()> then)
    : PlaceholderDialog("MenuNotEnough", "MENU_NOTENOUGH"),
      colorType(std::move(color)),
      text(std::move(textKey)),
      continuation(std::move(then)) {
    setOnClosed([this] {
        WindowMonitor::removeAll();
        if (auto next = continuation) next();
    });
}

void MenuNotEnough::start() {
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    show(KEY_FINISH, [weak] {
        vexel::Animator::shared().delayCall(
            [weak] {
                if (auto self = std::dynamic_pointer_cast<MenuNotEnough>(weak.lock())) self->close();
            },
            CLOSE_AFTER_MS);
    });
}

void MenuNotEnough::onTouchHeader(const std::string& partName) {
    PlaceholderDialog::onTouchHeader(partName);
    if (partName.find("BTN") != std::string::npos) close();
}

}  // namespace nestora
