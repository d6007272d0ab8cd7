#pragma once
// A running or freed small bird: a saved nestling's look while it runs off.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"
#include "game/gui/game/IAnimationDestructing.h"

namespace nestora {

class BaseAnimal;

/// One bird of the shared layout "SMALL_BIRDS_RUN" (state "finish"). A running bird ("RUN" in
/// its name) is mirrored. At the end of each loop of its animal it sends "finishAnimation" on
/// itself unless `isInfinite`; one that found no animal sends it on the frame after each
/// `playAnimation`, so a one-shot slot holding it still ends. Survives being detached; its
/// owner frees it with `destructor`.
class RunBird : public BaseVexelElement, public IAnimationDestructing {
public:
    explicit RunBird(std::string birdName, bool unused = false);

    bool isInfinite = false;
    /// Called by the slot on each run.
    void playAnimation();
    const std::string& birdName() const { return birdName_; }
    const std::shared_ptr<BaseAnimal>& bird() const { return bird_; }

    bool elementIsEnabledToAdd(const std::string& name) override;
    void onNewElementAdded(const std::string& name) override;
    void destructor() override;

private:
    void reportLoopEnd();

    std::string birdName_;
    bool unused_;
    std::shared_ptr<BaseAnimal> bird_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace nestora
