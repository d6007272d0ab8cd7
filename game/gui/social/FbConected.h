#pragma once
// The login panel: the three network buttons with the first-connect bonus.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays "FB_CONNECT" once to "finish" at its place in the host's layout. A tap on "BTN_VK",
/// "BTN_OD" or "BTN_MM" logs in to that network (FirstConnectBonus); "TEXT_CONNECT" and
/// "TEXT_CONNECT2" follow a change of language for as long as the panel lives. The layout is the
/// connect dialog's too; its controls (close and the four state buttons) are not built here,
/// where no tap on them would do anything, and the panel stands on "FB_CONNECT_PANEL_BODY", a
/// plate that ends under its last line, instead of the dialog's "FB_CONNECT_BODY".
class FbConected : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FB_CONNECT";

    FbConected();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void relabel();

    vexel::Subscription languageChanges_;
};

}  // namespace nestora
