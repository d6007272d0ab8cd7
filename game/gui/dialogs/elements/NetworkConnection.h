#pragma once
// The offline notice of dialogs.

#include <string>

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "NETWORK_CONNECTION" up to "pause" and stays there. The dialogs that hold it show it
/// only while the game is offline, that is while the player is not logged in to a network:
/// its text says so ("TEXT_NOT_LOGGED_IN"), not that the server cannot be reached.
class NetworkConnection : public OneLayoutElement {
public:
    static inline const std::string TEXT_PART = "TEXT_NO_CONNECTION";
    static inline const std::string TEXT_KEY = "TEXT_NOT_LOGGED_IN";

    NetworkConnection() : OneLayoutElement("NETWORK_CONNECTION", false, KEY_PAUSE) {}

protected:
    void onNewElementAdded(const std::string& partName) override;
};

}  // namespace nestora
