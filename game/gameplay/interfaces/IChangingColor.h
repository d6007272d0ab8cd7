#pragma once
// A block that can be recoloured with an animation.

#include <string>

namespace nestora {

/// Stones and many-colour stones (the rainbow booster, the golden level's touch).
class IChangingColor {
public:
    virtual ~IChangingColor() = default;
    virtual void changeColor(const std::string& color) = 0;
};

}  // namespace nestora
