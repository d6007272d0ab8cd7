#pragma once
// A trip to the coin shop by a dialog that rechecks the coins when the shop has closed.

#include <functional>
#include <memory>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// Opens the coin shop ("showBuyCoinsGold"); `then` runs when the shop has closed, whether or
/// not coins were bought, unless the owner is gone by then.
class CoinShopVisit final {
public:
    CoinShopVisit() = delete;
    static void open(const std::shared_ptr<vexel::DisplayNode>& owner, std::function<void()> then);
};

}  // namespace nestora
