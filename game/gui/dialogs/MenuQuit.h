#pragma once
// The quit confirmation.

#include <functional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The quit dialog ("MENU_QUIT"), opened by the Back key when nothing else takes it and by the
/// exit buttons of the in-level settings. In a level it stops the field and shows at once; on
/// the map it waits its turn in the dialog queue. A quit button ends the level as closed by the
/// player once the dialog has closed and the field runs again, or, on the map, exits the
/// application at once. A stay button or the Back key only closes it; the dim layer closes
/// nothing.
class MenuQuit : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_QUIT";
    static inline const std::string _BTN_CANCEL = "BTN_CANCEL";
    static inline const std::string _BTN_CONTINUE = "BTN_CONTINUE";
    static inline const std::string _BTN_GREY_QUIT = "BTN_GREY_QUIT";
    static inline const std::string _BTN_BLUE = "BTN_BLUE";
    static inline const std::string LOGO = "GAM_LOGO";

    MenuQuit();

    /// In a level: stops the field and plays to "pause"; on the map: joins the dialog queue.
    void start();
    /// A stay: closes the dialog.
    void closeDialog() override;
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void RotateDlg() override;

    bool inLevel() const { return inLevel_; }

private:
    void quit();
    /// Plays the closing; at its end the field runs again (in a level) or the queue moves on
    /// (on the map), then `then` runs.
    void close(std::function<void()> then = nullptr);

    bool inLevel_ = false;
    bool closing_ = false;
};

}  // namespace nestora
