#pragma once
// The movement driver of one level: fall passes, slide passes and the settle step.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "vexel/events/Subscription.h"

namespace nestora {

class Block;
class Field;

/// Moves blocks in the cell vector at once and hands them to the movers, whose events start
/// the next pass; once both registries are empty the settle step runs (the owed per-step
/// action, activation, the slide, the game-end check, the refill). Listens from `start`
/// (called by the constructor) to `stop`.
class FieldMovementLogic : public std::enable_shared_from_this<FieldMovementLogic> {
public:
    /// Made and started.
    static std::shared_ptr<FieldMovementLogic> create(const std::shared_ptr<Field>& field);
    ~FieldMovementLogic();

    void start();
    void stop();
    void destroy();
    bool listening() const { return allDown_.active(); }

    /// One fall pass over the given empty cells (every empty cell of the window without a list).
    void moveAllDown(std::optional<std::vector<int32_t>> cells = std::nullopt);
    void moveAllLeft();
    std::vector<std::shared_ptr<Block>> moveTopCellDown(int32_t index);
    std::vector<std::shared_ptr<Block>> moveRightCellLeft(int32_t index);
    bool allMovedToDown() const;
    bool allMovedToLeft() const;
    void tryOnAllBlocksMovementComplete();
    void handleGameEnd();

private:
    explicit FieldMovementLogic(const std::shared_ptr<Field>& field) : field_(field) {}
    std::vector<int32_t> keptGaps(const std::vector<int32_t>& cells) const;
    void onSingleBlockDown(const std::shared_ptr<Block>& block);
    void onSingleBlockLeft(const std::shared_ptr<Block>& block);
    void onAllBlocksDown();
    void onAllBlocksLeft();
    void settleLanded(const std::shared_ptr<Block>& block, const char* wobble);

    std::weak_ptr<Field> field_;
    vexel::Subscription allDown_, allLeft_, singleDown_, singleLeft_;
};

}  // namespace nestora
