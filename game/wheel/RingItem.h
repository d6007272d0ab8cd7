#pragma once
// One sector icon of the wheel, and the prize's icon in the prize dialog.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "RING_ITEM": of its layout it shows only the part named for its prize record (money
/// "RING_EGG" + amount, amulets, the jackpot chest "SNDK_ADD4", pet food and toys, boosters
/// "BUSTER<id>_BODY" with ids 3 and 4 crossed). Built for "RING_ITEM__n" it shows sector n - 1
/// of the prepared list (the first icon prepares it) and, when it is the winner, pulses once
/// the disc stops; built for "RING_ITEM" it waits for `setElement`.
class RingItem : public BaseVexelDialog {
public:
    static constexpr double PULSE_MS = 200;
    static constexpr double PULSE_ALPHA = 0.65;

    /// The tail of its part name: tail n is sector n - 1; none for the prize dialog's icon.
    explicit RingItem(std::optional<std::string> tail);

    /// Shows that record, picking the part again and playing the layout again.
    void setElement(const nlohmann::json& record);
    /// The layout part shown for a prize record ("" for none).
    static std::string partFor(const nlohmann::json& record);

    int32_t index = -1;
    nlohmann::json activeDate;
    std::string nameElement;
    /// The win pulse runs.
    bool pulsing() const { return pulsing_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void destructor() override;

private:
    void pulse();
    bool pulsing_ = false;
    vexel::Subscription stopped_;
};

}  // namespace nestora
