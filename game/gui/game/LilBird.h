#pragma once
// A small bird that stays in its cell: a nestling's look and the returned pet the player carries.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"
#include "game/gui/game/IAnimationDestructing.h"

namespace nestora {

class BaseAnimal;

/// One bird of the shared layout "LIL_BIRD" (state "finish"), with the eggshell halves and
/// the arrow, and the cage halves when asked, centred in a cell. Its size always reads as a
/// cell's, 70 x 76, whatever the picture measures. It survives being taken off and put back
/// on the display list (its bird animal too); its owner frees it with `destructor`.
class LilBird : public BaseVexelElement, public IAnimationDestructing {
public:
    static constexpr double WIDTH = 70;
    static constexpr double HEIGHT = 76;

    explicit LilBird(std::string birdName, bool cage = false);
    const std::string& birdName() const { return birdName_; }
    bool cage() const { return cage_; }
    /// The bird's animal, or null when the layout holds no animal of that name.
    const std::shared_ptr<BaseAnimal>& bird() const { return bird_; }
    double width() const { return WIDTH; }
    double height() const { return HEIGHT; }

    bool elementIsEnabledToAdd(const std::string& name) override;
    void onNewElementAdded(const std::string& name) override;
    void destructor() override;

private:
    std::string birdName_;
    bool cage_;
    std::shared_ptr<BaseAnimal> bird_;
};

}  // namespace nestora
