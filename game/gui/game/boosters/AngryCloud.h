#pragma once
// The angry cloud clips: looping, re-centred on the stage whenever it is resized.

#include <string>

#include "game/gui/game/BaseVexelGameElement.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A looping angry-cloud clip that follows the stage's size ("stageResized" on the game bus).
class AngryCloud : public ElementIngame {
public:
    AngryCloud(const std::string& className, const std::string& key, bool oriented);
    void destructor() override;

private:
    vexel::Subscription resizes_;
};

}  // namespace nestora
