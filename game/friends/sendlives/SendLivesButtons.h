#pragma once
// The send-all buttons of the send-lives list and of the ribbon's layout.

#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// A button element whose label moves with the inner button's press and whose press plays
/// on the whole element.
class SendLivesButton : public BaseVexelDialog {
public:
    SendLivesButton(const std::string& key, std::string button, std::string label);

    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void animationBtn(vexel::DisplayNode& object) override;

private:
    std::string button_;
    std::string label_;
};

/// "BTN_SEND_ALL_LIVES": "BTN_SEND_LIVE" with "TEXT_SEND_ALL_LIVES".
class BtnSendAllLevesSn : public SendLivesButton {
public:
    BtnSendAllLevesSn() : SendLivesButton("BTN_SEND_ALL_LIVES", "BTN_SEND_LIVE", "TEXT_SEND_ALL_LIVES") {}
};

/// "BTN_SEND_TO_ALL": "BTN_BLUE__1" with "TEXT_ALL".
class BtnSendToAll : public SendLivesButton {
public:
    BtnSendToAll() : SendLivesButton("BTN_SEND_TO_ALL", "BTN_BLUE__1", "TEXT_ALL") {}
};

}  // namespace nestora
