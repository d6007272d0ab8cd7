#pragma once
// The ring of star slots that the star spiral and the star rings share.

#include <memory>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"
#include "game/gui/game/boosters/fx/TwinkleTwinkleLittleStar.h"

namespace nestora {

/// Stars kept by slot number in a ring of 902 slots (100 to 1001, lower slots stay empty),
/// with the spawn angle, radius and turn per step. Each step is two births and one update.
class StarSlots : public ParticleEffect {
public:
    static constexpr int FIRST_SLOT = 100;
    static constexpr int LAST_SLOT = 1001;

    /// Sets the start values: slot 100, angle 0, radius 20, a turn of π/15 per step.
    virtual void draw();
    /// A new star of a random frame 0 to 5 in `slot` (a star still there is destroyed), on top.
    virtual std::shared_ptr<TwinkleTwinkleLittleStar> createItem(int slot);

    int cntr = FIRST_SLOT;
    double angle = 0;
    double radius = 20;
    double step = 0;

    /// The star in a slot (null for an empty one).
    std::shared_ptr<TwinkleTwinkleLittleStar> item(int slot) const;
    int liveItems() const;

protected:
    /// A new star in the next slot; the slot counter moves on round the ring.
    std::shared_ptr<TwinkleTwinkleLittleStar> bornInNextSlot();
    /// Runs `update` on every live star in slot order; a star it reports ended is destroyed.
    template <class Update>
    void updateLive(Update update) {
        for (auto& star : items_) {
            if (!star) continue;
            if (update(*star)) {
                star->destroy();
                star.reset();
            }
        }
    }
    void destroyStars();
    bool listGone() const { return listGone_; }

private:
    std::vector<std::shared_ptr<TwinkleTwinkleLittleStar>> items_;
    bool listGone_ = false;
};

}  // namespace nestora
