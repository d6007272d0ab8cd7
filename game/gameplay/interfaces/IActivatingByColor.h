#pragma once
// A block that has colours.

#include <string>
#include <vector>

namespace nestora {

/// Stones, many-colour stones, eggs and balls; setting the colour recolours the block.
class IActivatingByColor {
public:
    virtual ~IActivatingByColor() = default;
    virtual const std::string& color() const = 0;
    virtual void setColor(const std::string& color) = 0;
    virtual const std::vector<std::string>& colors() const = 0;
    /// True when any of the block's colours is in the list.
    virtual bool isEqualByColors(const std::vector<std::string>& list) const = 0;
};

}  // namespace nestora
