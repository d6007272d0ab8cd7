#pragma once
// Placeholder of the key effect.

#include <memory>
#include <vector>

namespace nestora {

class Block;

/// The chains a running key effect opens. Placeholder: none ever runs; the boosters issue
/// builds the effect.
class KeyFx final {
public:
    KeyFx() = delete;
    static inline std::vector<std::shared_ptr<Block>> blokcsAnimamtion;
};

}  // namespace nestora
