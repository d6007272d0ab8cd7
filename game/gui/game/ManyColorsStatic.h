#pragma once
// The many-colour stone's look: two stone halves of two colours.

#include <string>

#include "game/gui/game/JsonAnimatedBlock.h"

namespace nestora {

/// The many-colour stone's look ("BLOCKS_HALF_STATIC", with the orientation suffix): only
/// the top half of the first colour and the bottom half of the second.
class ManyColorsStatic : public JsonAnimatedBlock {
public:
    ManyColorsStatic(const std::string& first, const std::string& second);
    bool elementIsEnabledToAdd(const std::string& partName) override;

private:
    std::string top_;
    std::string bottom_;
};

}  // namespace nestora
