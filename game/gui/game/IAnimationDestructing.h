#pragma once
// The release operation of a block animation object.

namespace nestora {

/// Called by the block animation wrapper when it is destroyed, before it frees the object.
class IAnimationDestructing {
public:
    virtual ~IAnimationDestructing() = default;
    virtual void destructor() = 0;
};

}  // namespace nestora
