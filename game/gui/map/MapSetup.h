#pragma once
// The settings menu of the saga map.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The fold-out settings of the map (layout "MAP_SETUP": "pause" closed, "pause2" open,
/// "repeat" closing): sound and music switches, the log upload and the log-out. While it is
/// open the Back key closes it ("closeSeteng"). The two log-out parts ("BTN_FB_LOGOUT", the
/// network's badge, and "BTN_FB_LOGOUT_ADD1") are built only while the player is online.
class MapSetup : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MAP_SETUP";
    /// The menu is open.
    static inline bool isShowed = false;

    MapSetup();

    /// Only the open and close buttons wobble: the others rest folded at half size when the
    /// effect would take their scale, and it would keep them there.
    void addEfectBtn() override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;
    void open();
    void close();

private:
    void showButtons(bool openShown);
    void toggle(const std::string& partName, bool on);
    std::shared_ptr<vexel::DisplayNode> clipOf(const std::string& partName) const;

    std::shared_ptr<vexel::DisplayNode> _btnShow;
    std::shared_ptr<vexel::DisplayNode> _btnHide;
    vexel::Subscription closeSeteng_;
};

}  // namespace nestora
