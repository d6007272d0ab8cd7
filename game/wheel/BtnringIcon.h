#pragma once
// The map's wheel button.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "BTN_RING_ICON", the map's wheel button: plays to "finish", then loops while the day's free
/// spin is due (until "changeMoveType"). An invisible 100 x 100 square "maska_touch_wheel_btn"
/// centred on it takes the touches; a single tap opens the wheel, unless no configuration has
/// arrived.
class BtnringIcon : public BaseVexelDialog {
public:
    static inline const std::string TOUCH_SQUARE = "maska_touch_wheel_btn";
    static constexpr double SQUARE = 100;

    BtnringIcon();
    void destructor() override;
    /// The button loops now.
    bool looping() const { return loop(); }

private:
    void showed();
    void onTouch(vexel::Event& event);
    bool free_;
    vexel::Subscription moveType_;
    vexel::Subscription touch_;
    std::shared_ptr<vexel::DisplayNode> square_;
};

}  // namespace nestora
