#pragma once
// The endless bob of a road point's won stars.

#include <memory>
#include <vector>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Drives the float of up to three stars: each bobs between its first y + 5 and first y - 5 in
/// legs of 1.3 s. `stop` pauses each star at its next update, keeping the time left of its leg;
/// `start` finishes those legs in that time. Never shown: it only drives tweens.
class StarAnimation : public vexel::DisplayGroup {
public:
    static constexpr double TIME = 1.3;
    static constexpr double MOVE = 5;

    /// Adds a star (null is ignored) and starts the float of the list's last entry.
    void setAnimation(const std::shared_ptr<vexel::DisplayNode>& star);
    void start();
    void stop();
    void destroy();

    struct Entry {
        std::weak_ptr<vexel::DisplayNode> star;
        double timeLeft = TIME;  // seconds
        bool down = true;
        double firstY = 0;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    bool running() const { return _show; }

private:
    void leg(size_t index);

    std::vector<Entry> entries_;
    bool _show = true;
};

}  // namespace nestora
