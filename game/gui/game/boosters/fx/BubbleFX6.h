#pragma once
// A burst of fourteen bubbles thrown out from a ring; they rise, swell, shrink and vanish.

#include <memory>
#include <optional>
#include <vector>

#include "game/gui/game/boosters/fx/BubbleFx6BodyItem.h"
#include "game/gui/game/boosters/fx/ParticleEffect.h"

namespace nestora {

/// The bubble burst of the spring clip ("BUBBLE_FX6"). Built empty and still: `init` places
/// the bubbles, `selfAnimated` steps them every frame. Bubbles never respawn; each ends on
/// its 16th to 23rd step. Leaving the stage destroys the effect.
class BubbleFX6 : public ParticleEffect {
public:
    static constexpr int FIRST_SLOT = 1;
    static constexpr int LAST_SLOT = 14;

    /// The optional parameter object of `draw`, `resetItem` and `animate`.
    struct Params {
        std::optional<double> dist, dist2, d_yspeed;
    };

    BubbleFX6() = default;

    /// The first call registers the end of life and places the bubbles; later calls do nothing.
    virtual void init();
    virtual void draw(const Params* params = nullptr);
    /// A new bubble in `slot` (a bubble still there is destroyed), added on top.
    virtual std::shared_ptr<BubbleFx6BodyItem> createItem(int slot);
    virtual void resetItem(BubbleFx6BodyItem& item, const Params* params = nullptr);
    /// One step of every bubble.
    virtual void animate(const Params* params = nullptr);
    void destroy() override;

    bool inited() const { return inited_; }
    bool selfAnimated() const { return runsEveryFrame(); }
    void setSelfAnimated(bool on);

    /// Inner radius and width of the spawn ring, in pixels.
    int dist = 0;
    int dist2 = 0;
    /// The bubbles by slot (slot 0 stays empty); empty after destroy.
    const std::vector<std::shared_ptr<BubbleFx6BodyItem>>& items() const { return items_; }
    /// Bubbles alive now.
    int liveItems() const;

protected:
    /// The burst of the given ring, lift and fall, from the given picture.
    void drawRing(const Params* params, int defaultDist, int defaultDist2);
    void resetWithLift(BubbleFx6BodyItem& item, double lift);
    void step(double acceleration);
    std::shared_ptr<BubbleFx6BodyItem> createItemOf(int slot, const std::string& picture);

    std::vector<std::shared_ptr<BubbleFx6BodyItem>> items_;
    bool listGone_ = false;

private:
    bool inited_ = false;
};

}  // namespace nestora
