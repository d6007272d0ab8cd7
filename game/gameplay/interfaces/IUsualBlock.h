#pragma once
// Marks a block that may join an ordinary same-colour group.

namespace nestora {

/// Stones, many-colour stones and eggs.
class IUsualBlock {
public:
    virtual ~IUsualBlock() = default;
};

}  // namespace nestora
