#pragma once
// The notice that a level could not be loaded for want of a connection.

#include <functional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The no-connection notice (the mobile layout "MENU_FIRST_SCREEN", played to "pause"), opened
/// after a failed level load. Its one button "BTN_PINK" or the Back key closes it; when the
/// closing ends during a level the map comes back. The dim layer closes nothing.
class MenuNoConnection : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_FIRST_SCREEN";
    static inline const std::string _BTN_PINK = "BTN_PINK";

    MenuNoConnection();

    void start();
    /// Closes the notice from outside: once shown, the button stops taking touches and the
    /// closing plays before `completion` runs (the map is not brought back); before that, the
    /// notice leaves the stage at once and `completion` runs.
    void close(std::function<void()> completion);
    void closeDialog() override;
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void hide(Callback callback = nullptr) override;

    /// The opening has finished and the notice is not hiding.
    bool isShowed() const { return _isShowed; }

private:
    bool _isShowed = false;
};

}  // namespace nestora
