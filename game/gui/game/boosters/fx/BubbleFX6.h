#pragma once
// Stands where a ring-burst particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a ring-burst particle effect: an empty container. The owner's class replaces this file.
class BubbleFX6 : public PendingElement {
public:
    BubbleFX6() : PendingElement("BubbleFX6") {}
    // Placeholder members the booster clips call; the particle issue gives them their work.
    void init() { inited_ = true; }
    bool inited() const { return inited_; }
    void setSelfAnimated(bool on) { selfAnimated_ = on; }
    bool selfAnimated() const { return selfAnimated_; }

protected:
    explicit BubbleFX6(std::string kind) : PendingElement(std::move(kind)) {}

private:
    bool inited_ = false;
    bool selfAnimated_ = false;
};

}  // namespace nestora
