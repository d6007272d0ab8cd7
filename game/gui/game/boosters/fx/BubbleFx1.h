#pragma once
// Stands where a ring-burst particle effect will be until it is built.

#include "game/gui/fabrics/PendingElement.h"

namespace nestora {

/// Placeholder of a ring-burst particle effect: an empty container. The owner's class replaces this file.
class BubbleFx1 : public PendingElement {
public:
    BubbleFx1() : PendingElement("BubbleFx1") {}
    // Placeholder members the booster clips call; the particle issue gives them their work.
    void init(const std::string& color) { color_ = color; }
    const std::string& color() const { return color_; }
    void setSelfAnimated(bool on) { selfAnimated_ = on; }
    bool selfAnimated() const { return selfAnimated_; }

protected:
    explicit BubbleFx1(std::string kind) : PendingElement(std::move(kind)) {}

private:
    std::string color_;
    bool selfAnimated_ = false;
};

}  // namespace nestora
