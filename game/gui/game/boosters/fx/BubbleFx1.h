#pragma once
// An endless fountain of nineteen balls of one stone colour.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/game/boosters/fx/ParticleEffect.h"
#include "game/gui/game/boosters/fx/SmallColorBall.h"

namespace nestora {

/// "BUBBLE_FX1" of the booster target bounce. Built empty: `init` with a colour name places
/// the balls, `selfAnimated` steps them; a ball that has faded out respawns in the same step,
/// so nineteen are always there. Leaving the stage destroys the effect.
class BubbleFx1 : public ParticleEffect {
public:
    static constexpr int FIRST_SLOT = 1;
    static constexpr int LAST_SLOT = 19;
    /// The colours in the order of the ball clip's frames.
    static const std::vector<std::string>& COLORS();

    /// The first call registers the end of life, takes the colour (any letter case) and places
    /// the balls; later calls do nothing. An unknown colour shows the first frame.
    virtual void init(const std::string& color);
    virtual void draw(int innerRadius = 5);
    virtual void resetItem(SmallColorBall& ball);
    /// One step of every ball.
    virtual void animate();
    virtual std::shared_ptr<SmallColorBall> createItem(int slot);
    void destroy() override;

    bool inited() const { return inited_; }
    bool selfAnimated() const { return runsEveryFrame(); }
    void setSelfAnimated(bool on);

    int bubbleColorFrame = 0;
    int dist = 0;
    int dist2 = 0;
    const std::vector<std::shared_ptr<SmallColorBall>>& items() const { return items_; }

protected:
    /// Respawns a ball whose alpha has reached 0.
    void respawnFaded(SmallColorBall& ball);

    std::vector<std::shared_ptr<SmallColorBall>> items_;
    bool listGone_ = false;

private:
    bool inited_ = false;
};

}  // namespace nestora
