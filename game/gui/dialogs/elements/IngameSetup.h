#pragma once
// The fold-out settings menu of the level screen.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The in-level settings menu ("INGAME_SETUP" with the orientation suffix on phones,
/// "MENU_SETUP" in the browser layouts). One button opens it; the open menu offers sound,
/// music, leaving the level and sending the log. While it is open an invisible zone covering
/// the stage lies beneath its buttons: a touch ending there closes it, and so does the Back key
/// ("closeSeteng"). It never stops or pauses the field: "pause1" (closed) and "pause2" (open)
/// only name frames; "repeat" ends the closing frames and "finish" those after the exit button.
class IngameSetup : public BaseVexelDialog {
public:
    static inline const std::string KEY = "INGAME_SETUP";
    static inline const std::string BROWSER_KEY = "MENU_SETUP";
    static inline const std::string KEY_START = "start";
    static inline const std::string KEY_PAUSE = "pause1";
    static inline const std::string KEY_PAUSE2 = "pause2";
    static inline const std::string KEY_REPEAT = "repeat";

    /// The menu is open (read by the Back key).
    static inline bool isShow = false;

    IngameSetup();

    void RotateDlg() override {}
    /// Only the open and close buttons wobble: the others rest folded at half size when the
    /// effect would take their scale, and it would keep them there.
    void addEfectBtn() override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

    /// Opens the menu (the "BTN_PAUSEDMENU" tap).
    void open();
    /// Closes the menu by any path: the close button, the free zone or the Back key.
    void close();
    /// The invisible zone of the open menu, null while none.
    const std::shared_ptr<vexel::DisplayNode>& freeZone() const { return _quadFreeZone; }

private:
    void openFreeZone();
    void removeFreeZone();
    /// Back to "pause1": the open button shows again and the close button hides.
    void reset();

    std::shared_ptr<vexel::DisplayNode> _btnShow;
    std::shared_ptr<vexel::DisplayNode> _btnHide;
    std::shared_ptr<vexel::DisplayNode> _quadFreeZone;
    vexel::Subscription closeSeteng_;
};

}  // namespace nestora
