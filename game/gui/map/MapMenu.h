#pragma once
// The head-up layer over the saga map.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The map menu (layout "MENU_MAP", placed at the stage's centre, unscaled): it carries the
/// indicator panel and the settings menu and shows the connection icon in the screen's
/// bottom-left corner while a social network is active.
class MapMenu : public BaseVexelDialog {
public:
    static constexpr const char* LAYOUT = "MENU_MAP";

    MapMenu();

    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;
    /// The connection icon (frame 0 connected, 1 not), or null before "WIFI_ICON" is built.
    const std::shared_ptr<vexel::DisplayNode>& network() const { return network_; }
    /// Shows the icon for the last recorded reachability.
    void applyStatus();

private:
    void placeConnectionIcon(const std::string& partName);

    std::shared_ptr<vexel::DisplayNode> network_;
    vexel::Subscription statusConnect_;
};

}  // namespace nestora
