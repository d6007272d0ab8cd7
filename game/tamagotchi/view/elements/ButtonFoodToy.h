#pragma once
// A food or toy button of the nursery's side panel.

#include <cstdint>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Button n (1 to 8) shows frame n of "BTN_FOOD_TOY", still: the item's icon and how many the
/// player has left to place (owned less those lying on the pet scene). The nursery screen
/// handles its tap on "BTN_BLUE_BODY".
class ButtonFoodToy : public BaseVexelDialog {
public:
    static inline const std::string NO_TYPE = "no type";

    explicit ButtonFoodToy(int32_t frame);

    /// The item of an icon part ("ICON_TOY1" is "toy_bubbles", ...); empty for another part.
    static std::string itemOfIcon(const std::string& partName);
    /// Writes the count again.
    void updateCount();

    int32_t frame;
    std::string boosterType = NO_TYPE;

    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    vexel::Subscription countChanged_;
};

}  // namespace nestora
