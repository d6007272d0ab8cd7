#pragma once
// The one to three stars above a won road point.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class StarAnimation;

/// The layout "STARS_ANIMATION" (labels "stars1".."stars3" and their "_stop" labels; star
/// parts "STAR_CANDY__3".."__5"). Still mode jumps to the count's "_stop" label; animated mode
/// waits for an empty dialog queue, plays the count's label to its stop and floats the stars
/// one after another, sending "animaionStarsComplite" as the last one starts. A count of 0 in
/// animated mode sends the event at that moment and shows nothing, so the return to the map
/// never waits for stars that do not exist. Its road point destroys it.
class StarsAnimation : public BaseVexelDialog {
public:
    static inline const std::string KEY = "STARS_ANIMATION";

    StarsAnimation();

    void activeAnimationStars(int count);
    void activeNotAnimationStars(int count);
    void activeAnimationStarsHover(int count);
    void stopAnimationHover();
    void destructor() override;

    int colStars = 0;
    bool activeStars = false;
    bool initAnimation = false;
    const std::shared_ptr<StarAnimation>& starsAnim() const { return starsAnim_; }

private:
    void startAnimated();
    void floatStars();
    /// A fresh float set in place of the previous one.
    void newFloat();
    void floatStar(const std::string& partName, bool last);

    std::shared_ptr<StarAnimation> starsAnim_;
    vexel::Subscription queueCleared_;
};

}  // namespace nestora
