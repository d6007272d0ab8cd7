#pragma once
// The blocks one mover has in motion, and the notices of their moves.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/animation/DelayedCall.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class Block;

/// The registered blocks of a mover, in order. A block counts as registered when a
/// registered block has its cell index; taking one out goes by identity. A move started here
/// gets a time limit 1 s after its planned end: a block that never reports the end of its
/// move is logged ("[BlocksMover] forced end of cell " + index) and ended as if it had.
/// Each end is told with the mover's per-block notice; when none is left moving, the field
/// sorts its blocks and the mover's last notice follows.
class MoverRegistry {
public:
    /// The notices of one mover.
    struct Notices {
        std::string moveComplete;         // a block's own end of move, listened for
        std::string single;               // told for each block whose move ended
        std::string all;                  // told when none is left moving
        std::function<void()> beforeAll;  // runs just before `all` (may be empty)
    };

    /// Empties the registry and listens for the mover's move-complete notice.
    void listen(Notices notices);
    /// Stops listening and empties the registry.
    void stop();
    /// Registers the block and plays its queued move of that kind after the delay.
    void start(const std::shared_ptr<Block>& block, double delayS, const std::string& kind,
               const nlohmann::json& extra = nullptr);
    /// The end of a registered block's move (a move-complete notice or the time limit).
    void complete(const std::shared_ptr<Block>& block);

    /// True when the block was there.
    bool remove(const Block* block);
    bool hasBlock(const Block* block) const;
    bool isEmpty() const { return entries_.empty(); }
    void clear();

    /// The queued duration of the block's first request of that kind (0 when none).
    static double queuedTime(const Block& block, const std::string& kind);

private:
    struct Entry {
        std::shared_ptr<Block> block;
        std::shared_ptr<vexel::DelayedCall> watchdog;
    };
    std::vector<Entry> entries_;
    Notices notices_;
    vexel::Subscription listener_;
};

}  // namespace nestora
