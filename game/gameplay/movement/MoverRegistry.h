#pragma once
// The list of blocks one mover has in motion.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexel/animation/DelayedCall.h"

namespace nestora {

class Block;

/// The registered blocks of a mover, in order. A block counts as registered when a
/// registered block has its cell index; taking one out goes by identity. Each move gets a
/// time limit 1 s after its planned end: a block that never reports the end of its move is
/// logged ("[BlocksMover] forced end of cell " + index) and handed to `late`.
class MoverRegistry {
public:
    using Late = std::function<void(const std::shared_ptr<Block>&)>;

    void add(const std::shared_ptr<Block>& block, double delayS, double timeS, Late late);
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
};

}  // namespace nestora
