#pragma once
// An animated effect of the level screen and the map: plays from construction, loops by default.

#include <string>

#include "game/gui/dialogs/BaseConstructor.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Plays its layout in the in-game container once per display frame from construction. A
/// looping element dispatches "finishAnimation" on itself after every pass over its last
/// frame; one that does not loop stops at its stop frame and calls its show callback.
class BaseVexelGameElement : public BaseConstructor {
public:
    BaseVexelGameElement(std::string key, std::shared_ptr<const nlohmann::json> layout,
                         bool firstPart = false, bool looped = true, bool centring = true,
                         bool resize = true);

    void show(const std::string& stopLabel = KEY_FINISH, Callback callback = nullptr,
              const std::string& startLabel = "default") override;
    void hide(Callback callback = nullptr) override;
    void tick() override;
    virtual void stop();
    virtual void start();
    void destructor() override;

    bool looped;
    bool dontRewind = false;

protected:
    bool firstPart_;
    bool centring_;
    bool resize_;

private:
    Callback showCallback_;
    Callback hideCallback_;
    vexel::Subscription hideListener_;
};

/// A game element centred on its own origin, whatever the stage size.
class ElementIngame : public BaseVexelGameElement {
public:
    ElementIngame(std::string key, std::shared_ptr<const nlohmann::json> layout, bool firstPart = false,
                  bool looped = true);
    /// Puts the in-game container at the stage's middle (nothing after destruction).
    virtual void resize();
};

}  // namespace nestora
