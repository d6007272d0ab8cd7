#pragma once
// One sale pack of a booster, as the shops show it.

#include <cstdint>
#include <string>

namespace nestora {

class BoosterInfo;

/// A booster's sale pack: name and id from the catalogue record, the pack number and key,
/// and the pack's count, price and discount. Empty when made without a record or with pack -1.
class DataBooster {
public:
    DataBooster() = default;
    DataBooster(const BoosterInfo* info, int32_t pack);

    std::string name;
    std::string boosterId;
    int32_t nomber = 0;
    std::string type;
    int32_t cout = 0;
    int32_t price = 0;
    int32_t sale = 0;
};

}  // namespace nestora
