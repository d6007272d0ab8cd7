#pragma once
// The cache file of the in-level group.

#include "game/utils/cache/AssetsCache.h"

namespace nestora {

/// The cache of the in-level group.
class InGameAssetsCache final : public AssetsCache {
public:
    std::string name() const override { return "ingame"; }
};

}  // namespace nestora
