/*
 * Supplies the base class with the label to move on a press and with the whole element as the
 * thing to animate.
 */
#include "game/friends/sendlives/SendLivesButtons.h"

namespace nestora {

SendLivesButton::SendLivesButton(const std::string& key, std::string button, std::string label)
    : BaseVexelDialog(key, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT),
      button_(std::move(button)),
      label_(std::move(label)) {
    show(KEY_FINISH);
}

// Another button's name or an absent label part gives an empty list.
std::vector<BaseConstructor::NodePtr> SendLivesButton::getTextFieldForAJellyButton(const std::string& name) {
    if (name != button_) return {};
    if (auto label = part(label_)) return {label};
    return {};
}

void SendLivesButton::animationBtn(vexel::DisplayNode&) {
    BaseVexelDialog::animationBtn(*this);
}

}  // namespace nestora
