#pragma once
// The controller of the border's cloud: its looks, its taps and its hiding.

#include <memory>

#include "game/events/GameEvent.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class TouchEvent;
}

namespace nestora {

class TuchaInActive;

/// Switches the cloud widget between the charging and the charged look ("showFunnyCloud",
/// "showAngryCloud"), arms or disarms the rocket on a tap on the charged cloud (not while the
/// field is being scrolled) and hides the cloud while the booster panel asks
/// ("toggleCloudVisible"). No display object of its own; the field border makes one for its
/// cloud and ends it with itself.
class TuchaMain {
public:
    /// The cloud of the running level; empty without the rocket and after the level.
    static inline std::weak_ptr<TuchaInActive> tuchka;

    explicit TuchaMain(std::shared_ptr<TuchaInActive> widget);
    ~TuchaMain();
    TuchaMain(const TuchaMain&) = delete;
    TuchaMain& operator=(const TuchaMain&) = delete;

    void destructor();
    /// Payload {show, action}: the widget follows `show`, except that it stays hidden while
    /// the rocket's panel is applying.
    void toggleCloudAnimated(const GameEvent& event);

    const std::shared_ptr<TuchaInActive>& widget() const { return _tuchaInActive; }

    static void resetForTests();

private:
    void onAngry();
    void onFunny();
    void onCloudTouch(const vexel::TouchEvent& event);
    void stopListeningToTouches();

    std::shared_ptr<TuchaInActive> _tuchaInActive;
    vexel::Subscription angry_;
    vexel::Subscription funny_;
    vexel::Subscription toggle_;
    bool listening_ = false;
    char touchOwner_ = 0;  // the owner mark of the widget's touch listener
};

}  // namespace nestora
