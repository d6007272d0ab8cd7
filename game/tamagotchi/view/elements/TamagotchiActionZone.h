#pragma once
// The nursery's ground.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// "PITOMNIK_ACTIONZONE": 12 ground tiles, moved so its inner layout sits at the part's origin
/// and scaled to cover the screen.
class TamagotchiActionZone final : public OneLayoutElement {
public:
    static constexpr int TILES = 12;
    static constexpr double TILE_SHIFT = 128;

    TamagotchiActionZone();

    /// max(H, W) / 1024, or max(H / 1024, W / 768) while both are below 1024.
    static double groundScale(double stageWidth, double stageHeight);
    void setPositionForDialog() override;

    /// Draws the ground; its tiles stand 128 px left of and above their layout places.
    void tick() override;
};

}  // namespace nestora
