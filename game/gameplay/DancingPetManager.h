#pragma once
// The line of saved nestlings dancing at the field's left edge.

#include <cstdint>
#include <memory>
#include <vector>

namespace nestora {

class Block;

/// Gives each saved nestling a slot 35 px wide; a freed slot stays and is reused by the next
/// nestling, so birds saved together line up 0, 35, 70 px from the edge.
class DancingPetManager final {
public:
    DancingPetManager() = delete;
    static constexpr int32_t xShift = 35;

    /// Untouchable from now on, in the first empty slot (or a new one); nothing when it holds one.
    static void register_(const std::shared_ptr<Block>& block);
    /// 35 px times its slot; 0 without one.
    static int32_t getXShift(const Block* block);
    static void remove(const Block* block);
    static const std::vector<std::shared_ptr<Block>>& registeredPets() { return registeredPets_; }
    /// Empties every slot (the field's teardown).
    static void clear() { registeredPets_.clear(); }
    static void resetForTests() { clear(); }

private:
    static inline std::vector<std::shared_ptr<Block>> registeredPets_;
};

}  // namespace nestora
