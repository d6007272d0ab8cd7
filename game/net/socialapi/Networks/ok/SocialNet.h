#pragma once
// The common ground of a browser network's request layer.

#include "game/events/EventHub.h"

namespace nestora {

/// A browser network's layer of requests and boxes: an event dispatcher of its own. The
/// network's layer (SocialNetOK) adds the operations.
class SocialNet {
public:
    virtual ~SocialNet() = default;
    EventHub& events() { return events_; }

private:
    EventHub events_;
};

}  // namespace nestora
