#pragma once
// The start operation of a block animation object.

namespace nestora {

/// Started by the block animation wrapper once the animation sits on its block.
class IAnimationExecuting {
public:
    virtual ~IAnimationExecuting() = default;
    virtual void execute() = 0;
};

}  // namespace nestora
