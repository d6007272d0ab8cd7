#pragma once
// The purchase dialog of one best-offer row.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The bonus store ("MENU_BUY_BONUSPACK"): one row of the best offers (a bonus pack of up to
/// three items, or one item; a sale row shows its "or_buy" row) with its old and new price.
/// Buying pays the row's price through `Connection::buyBest`; with too few eggs the egg shop opens
/// and the purchase is tried once more when it closes. Every close runs the opener's callback
/// after the closing animation.
class MenuBonusStore : public BaseVexelDialog {
public:
    /// The price text stands this far right of its layout place.
    static constexpr double PRICE_SHIFT = 100;

    MenuBonusStore(std::optional<std::string> index, DialogData::Callback callback);

    /// Plays in up to "pause".
    void start();
    int index() const { return index_; }
    /// The row shown (its "or_buy" row for a sale).
    const nlohmann::json& element() const { return element_; }
    bool isPack() const;

    void closeDialog() override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void tick() override;
    void destructor() override;

    DialogData::Callback callBack;

private:
    void buy();
    bool buyIfEnough();
    void setLabel(const std::string& partName, const std::string& text);

    int index_ = 0;
    nlohmann::json element_ = nlohmann::json::object();
    bool closing_ = false;
};

}  // namespace nestora
