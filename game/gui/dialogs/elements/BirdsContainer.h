#pragma once
// The birds counter bar: a pink fill of saved nestlings out of those required.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/elements/NumberAnimated.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class GameEvent;

/// The birds counter ("BIRDS_COUNTER"): once its show ends it fills its bar
/// ("BIRDS_COUNTER_SHADOW") by bar length / `eggsCount` per saved nestling, never past full, and
/// follows undos. Nestlings freed before the end of its show are counted from the level then.
class BirdsContainer : public BaseVexelDialog {
public:
    static inline const std::string KEY = "BIRDS_COUNTER";
    static inline const std::string BAR_PART = "BIRDS_COUNTER_SHADOW";

    BirdsContainer();

    /// The fill, null before the show ends.
    const NumberAnimated* fill() const { return fill_.get(); }
    void destructor() override;

private:
    void onShown();
    void onNestling(const GameEvent& event);

    std::unique_ptr<NumberAnimated> fill_;
    vexel::Subscription nestlings_;
};

}  // namespace nestora
