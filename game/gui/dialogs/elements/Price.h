#pragma once
// What one card of the big shop shows.

#include <cstdint>
#include <string>

namespace nestora {

/// The record of a big-shop card: the entry's name, how many the player owns, whether it can be
/// bought now, the best-offer row's price, old price and hit mark, and the two special looks
/// (the long-time-no-purchase egg offer and a bonus-pack picture). An empty card has `validEl`
/// false and shows nothing.
struct Price {
    bool eggShow = false;
    int32_t bonus_pack = -1;
    bool hit = false;
    int32_t money = 0;
    int32_t count = 0;
    std::string name = "default";
    bool buy = true;
    int32_t max = 9;
    bool validEl = false;
    /// The row's price before the sale; "0" opens the entry's own purchase dialog.
    std::string sale = "0";
};

}  // namespace nestora
