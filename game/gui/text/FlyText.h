#pragma once
// The score number that rises from a scored removal or a freed nestling and fades away.

#include <cstdint>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/display/TextLabel.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A score number in the font of its block's colour. It stands at (x + 70, y) at the screen
/// scale, rises for 17 frames with a growing drift to the right, then sinks slowly while it
/// fades, and after 79 frames removes and disposes itself. The caller adds it to a container;
/// it moves only while on the stage, and goes with its container when that is disposed.
class FlyText : public vexel::DisplayGroup {
public:
    static constexpr double OFFSET_X = 70;
    static constexpr double y1 = -45;
    static constexpr double y2 = -35;

    /// The nestling flag changes nothing; the nestlings' numbers come as colour "GREY".
    FlyText(std::string colour, uint32_t score, double x, double y, bool nestling = false);

    /// The font of a block colour ("blockheavy_100" for any colour but the five of the stones).
    static std::string fontOf(const std::string& colour);

    const std::string& colour() const { return _color; }
    uint32_t score() const { return _score; }
    /// The moving container and its label (none once the number has ended).
    const std::shared_ptr<vexel::DisplayGroup>& container() const { return _container; }
    const std::shared_ptr<vexel::TextLabel>& label() const { return label_; }
    /// The sinking phase has begun.
    bool sinking() const { return dowoun; }

private:
    void frame();
    void finish();

    std::string _color;
    uint32_t _score;
    std::shared_ptr<vexel::DisplayGroup> _container;
    std::shared_ptr<vexel::TextLabel> label_;
    double ty1 = 2.7;
    double tx2 = 0.1;
    double ty3 = -0.2;
    double tx4 = 0.3;
    double al = 0.05;
    bool dowoun = false;
    vexel::Subscription frames_;
};

}  // namespace nestora
