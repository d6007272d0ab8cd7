#pragma once
// The cache file of one map location's group.

#include <cstdint>

#include "game/utils/cache/AssetsCache.h"

namespace nestora {

/// The cache of the group of location `_locationIndex`.
class LocationAssetsCache final : public AssetsCache {
public:
    explicit LocationAssetsCache(int32_t location) : _locationIndex(location) {}
    std::string name() const override { return "location_" + std::to_string(_locationIndex); }

    int32_t _locationIndex;
};

}  // namespace nestora
