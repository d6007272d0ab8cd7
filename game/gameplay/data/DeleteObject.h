#pragma once
// One cell of a removal list.

#include <cstdint>
#include <string>
#include <utility>

namespace nestora {

/// Which cell goes and who removes it (a block type, a booster type, or "lost").
struct DeleteObject {
    DeleteObject(int32_t blocksIndex, std::string whoDeleting)
        : blocksIndex(blocksIndex), whoDeleting(std::move(whoDeleting)) {}
    int32_t blocksIndex;
    std::string whoDeleting;
};

}  // namespace nestora
