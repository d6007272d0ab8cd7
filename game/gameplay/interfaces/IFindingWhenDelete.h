#pragma once
// Marks a block whose removal takes further blocks with it.

namespace nestora {

/// Springs, bombs, many-colour stones and balls: the field's chain expansion asks them.
class IFindingWhenDelete {
public:
    virtual ~IFindingWhenDelete() = default;
};

}  // namespace nestora
