#pragma once
// The activation pass over the blocks that activate on a support.

#include <memory>

namespace nestora {

class Block;
class Field;

/// Activates every block of the window that may activate now. `isActivate` is set when an
/// activation emptied a cell (a cage or a nestling), so one more fall pass is due; only a
/// full pass clears it.
class BlockActivator final {
public:
    BlockActivator() = delete;
    static void activateAllAvaibleBlocks(Field& field);
    static void activateBlockIfAvaible(const std::shared_ptr<Block>& block);
    static inline bool isActivate = false;
    static void resetForTests() { isActivate = false; }
};

}  // namespace nestora
