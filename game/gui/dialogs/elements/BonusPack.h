#pragma once
// One item card of the bonus store.

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BONUS_PACK": one item of a bonus-store row (a booster, amulet or nursery item): its icon,
/// its name and, but for an amulet, how many come ("x 3"). It plays once its item is given.
class BonusPack : public BaseVexelDialog {
public:
    BonusPack();
    /// The item shown; plays the card in.
    void setData(const nlohmann::json& item);
    const nlohmann::json& element() const { return element_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;

private:
    bool isAmulet() const;

    nlohmann::json element_ = nlohmann::json::object();
    bool started_ = false;
};

}  // namespace nestora
