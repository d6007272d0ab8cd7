#pragma once
// The forced-update notice of an outdated application.

#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The forced-update notice ("MENU_ADD"), opened when the application is older than the
/// server's minimum; the start-up stops there. Its button opens the store page when the device
/// is online, else a native message asks for a connection; the notice stays in both cases. It
/// cannot be hidden: neither the Back key, the dim layer nor any caller removes it.
class MenuAlert : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_ADD";
    static inline const std::string _BTN_OK = "BTN_BLUE";
    static inline const std::string _BTN_LABEL = "TEXT_OK";
    static inline const std::string _DESCRIPTION = "TEXT_TIPS";

    MenuAlert();

    void start();
    void closeDialog() override {}
    void validCloseDialog(const vexel::TouchEvent&) override {}
    /// Does nothing: the notice stays until the application ends.
    void hide(Callback callback = nullptr) override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
};

}  // namespace nestora
