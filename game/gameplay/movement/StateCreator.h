#pragma once
// Overlay states queued for blocks until every fall has ended.

#include <memory>
#include <string>
#include <vector>

#include "vexel/display/DisplayNode.h"

namespace nestora {

class Block;

/// The queue of states to put on blocks once nothing falls (a nestling landing in a closed
/// cage is boxed then, and the cage's own picture leaves the field).
class StateCreator final {
public:
    StateCreator() = delete;
    static void init() { queue_.clear(); }
    static void destroy() { queue_.clear(); }
    static void addBlock(const std::string& state, std::shared_ptr<Block> block,
                         std::shared_ptr<vexel::DisplayNode> empty = nullptr);
    /// Applies the entries, the last added first, and empties the queue.
    static void addStatesToBlocks();
    static size_t size() { return queue_.size(); }
    static void resetForTests() { queue_.clear(); }

private:
    struct Entry {
        std::shared_ptr<Block> block;
        std::string state;
        std::shared_ptr<vexel::DisplayNode> empty;
    };
    static inline std::vector<Entry> queue_;
};

}  // namespace nestora
