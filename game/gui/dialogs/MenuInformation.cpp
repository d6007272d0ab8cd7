#include "game/gui/dialogs/MenuInformation.h"

#include "vexel/animation/Animator.h"

namespace nestora {

void MenuInformation::start() {
    PlaceholderDialog::start();
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    vexel::Animator::shared().delayCall(
        [weak] {
            if (auto self = std::dynamic_pointer_cast<MenuInformation>(weak.lock())) self->closeDialog();
        },
        SHOW_MS);
}

}  // namespace nestora
