#pragma once
// The small "add friends" panel that opens the network's invite window.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BTN_ADD_FRIEND": a touch area "SUBSTRATE_ADD_FRIEND" with its label, which takes the network's
/// own text ("TEXT_ADD_FRIEND_" and the network code) when the language has one. A tap leaves full
/// screen and opens the active network's invite window.
class PanelAddFrendsSn : public BaseVexelDialog {
public:
    static inline const std::string KEY = "BTN_ADD_FRIEND";

    PanelAddFrendsSn();

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void showActiveState() override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
};

}  // namespace nestora
