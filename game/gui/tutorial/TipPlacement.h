#pragma once
// Where a tutorial tip stands on the screen.

#include <vector>

#include "vexel/geom/Geometry.h"

namespace nestora {

/// The place and scale of a tutorial tip. The script's place holds while the tip hides
/// nothing the sub-step needs (its holes and hand, `needed`) nor the parts of the screen the
/// player plays on under the shade (`inView`: the field, the score panel, the booster strip).
/// Otherwise the tip goes into the free place of the screen, above, below or beside those, that
/// holds it at the largest scale (the place nearest the script's among equals); a place need be
/// clear only across the tip's own extent. When none keeps it readable it stands clear of
/// `needed` alone.
class TipPlacement {
public:
    /// The tip's box moved and scaled about its centre.
    struct Spot {
        vexel::Point centre;
        double scale = 1;
    };
    /// Below this scale a tip no longer reads well: it may stand over the play area instead.
    static constexpr double SMALLEST_SCALE = 0.7;

    static Spot place(const vexel::Rect& screen, const vexel::Rect& tip,
                      const std::vector<vexel::Rect>& needed, const std::vector<vexel::Rect>& inView);
    static bool overlaps(const vexel::Rect& a, const vexel::Rect& b);
};

}  // namespace nestora
