#pragma once
// A block that becomes active once what stands below it allows.

namespace nestora {

/// Bombs, keys, nestlings, rubies and cages: the field's activation pass asks them.
class IActivating {
public:
    virtual ~IActivating() = default;
    virtual void setActive() = 0;
    virtual bool isActivateAvailable() = 0;
    virtual bool isActive() const = 0;
};

}  // namespace nestora
