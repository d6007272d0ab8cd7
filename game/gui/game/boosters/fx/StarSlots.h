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

    /// Destroys every star, drops the list, then removes and releases the effect.
    void destroy() override;

    /// The star in a slot (null for an empty one).
    std::shared_ptr<TwinkleTwinkleLittleStar> item(int slot) const;
    int liveItems() const;

protected:
    /// A new star in the next slot, placed on the spawn ring with a jitter of -10 to 10 on each
    /// axis (whole pixels, -10 to 9, when asked); then the spawn angle moves on by π/4 and the
    /// slot counter round the ring.
    std::shared_ptr<TwinkleTwinkleLittleStar> bornOnRing(bool wholeJitter);
    /// One update of a star: it moves by its speeds, grows ×1.5 until above `growTo`, then
    /// shrinks by `shrink` a step, and turns by twice its vertical speed; true once it has ended.
    static bool twinkle(TwinkleTwinkleLittleStar& star, double growTo, double shrink);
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
    bool listGone() const { return listGone_; }

private:
    std::vector<std::shared_ptr<TwinkleTwinkleLittleStar>> items_;
    bool listGone_ = false;
};

}  // namespace nestora
