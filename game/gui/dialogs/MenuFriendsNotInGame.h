#pragma once
// The browser layouts' start-up invitation of friends who do not play yet.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "MUNU_FRIENDS_NOT_PLAYED": three random friends who do not play (each taken out of the shared
/// list for the run, so the three differ and later users of the list no longer see them), the
/// reward for an invited friend and a button that opens the network's invite window. Closing it
/// opens the next dialog of the start-up queue first.
class MenuFriendsNotInGame : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MUNU_FRIENDS_NOT_PLAYED";

    MenuFriendsNotInGame();

    /// Shows the dialog in the browser layouts (called by the dialog manager).
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;

private:
    void fillSlot(const std::string& partName);

    bool hiding_ = false;
};

}  // namespace nestora
