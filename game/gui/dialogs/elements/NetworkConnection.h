#pragma once
// The offline notice of dialogs.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "NETWORK_CONNECTION" up to "pause" and stays there. The dialogs that hold it show it
/// only while the game is offline.
class NetworkConnection : public OneLayoutElement {
public:
    NetworkConnection() : OneLayoutElement("NETWORK_CONNECTION", false, KEY_PAUSE) {}
};

}  // namespace nestora
