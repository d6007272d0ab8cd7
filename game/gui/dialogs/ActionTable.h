#pragma once
// The sale sign of the map's indicator panel.

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "ACTION_TABLE": the sale sign. It shows no countdown; its caption reads "HAPPY_TEXT_DISCOUNT"
/// while the server's happy sale is on. Its body grows a little under a hovering pointer; the
/// tap itself belongs to the panel that holds the sign.
class ActionTable : public BaseVexelDialog {
public:
    static constexpr double HOVER_SCALE = 1.05;
    static constexpr double CAPTION_DROP = 10;

    ActionTable();
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void tick() override;
    void destructor() override;

private:
    void onBodyTouch(const vexel::TouchEvent& event);

    vexel::Subscription bodyTouch_;
};

}  // namespace nestora
