#include "game/net/socialapi/NetworkEvent.h"

namespace nestora {

std::string NetworkEvent::toString() const {
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    // Phase 2 is "at target": the hubs deliver to their own listeners only.
    return "[NetworkEvent type=\"" + type + "\" bubbles=" + flag(bubbles) +
           " cancelable=" + flag(cancelable) + " eventPhase=2]";
}

}  // namespace nestora
