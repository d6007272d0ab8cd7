#pragma once
// The cache file of the start-up group.

#include "game/utils/cache/AssetsCache.h"

namespace nestora {

/// The cache of the start-up group.
class LaunchGameAssetsCache final : public AssetsCache {
public:
    std::string name() const override { return "launch_game"; }
};

}  // namespace nestora
