#pragma once
// How the egg shop buys a pack, whatever store stands behind it.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace nestora {

/// A store that sells egg packs, and the one-time discount offer, for real money. `purchase` starts buying
/// pack `pack` of the egg-pack table; `done` runs once, later, with true only when the store has credited the
/// eggs to the player, or with false and the reason the store gave.
class IStoreBilling {
public:
    using Done = std::function<void(bool granted, const std::string& reason)>;
    virtual ~IStoreBilling() = default;
    virtual void purchase(int32_t pack, Done done) = 0;
    /// Takes the standing long-time-no-purchase offer: `done` as for a pack.
    virtual void purchaseDiscount(Done done) = 0;

    /// The store the egg shop uses (the development store unless another is installed).
    static IStoreBilling& current();
    static void install(std::shared_ptr<IStoreBilling> store);
    static void resetForTests();
};

}  // namespace nestora
