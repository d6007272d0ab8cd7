#pragma once
// The desktop's store: the game server grants the pack itself.

#include <nlohmann/json.hpp>

#include "game/store/IStoreBilling.h"

namespace nestora {

/// No payment exists on the desktop: the game server's development store credits the pack
/// ("store_grant_pack" {pack}), and only while its operator allows it. The purchase succeeds
/// only once the reply's player record has been applied; offline, or on any refusal or failed
/// exchange, nothing is credited.
class DevStoreBilling : public IStoreBilling {
public:
    static inline const std::string COMMAND = "store_grant_pack";
    /// The discount offer's grant ("store_grant_discount"): the server credits the offer's eggs once.
    static inline const std::string DISCOUNT_COMMAND = "store_grant_discount";
    void purchase(int32_t pack, Done done) override;
    void purchaseDiscount(Done done) override;

private:
    static void grant(const std::string& command, const nlohmann::json& fields, Done done);
};

}  // namespace nestora
