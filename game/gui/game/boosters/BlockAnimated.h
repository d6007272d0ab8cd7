#pragma once
// Placeholder of the bounce of a booster's target block.

#include <memory>

namespace nestora {

class Block;

/// The bounce shown on the stone a one-cell booster is aimed at. Placeholder: it keeps its
/// block and whether it is shown; the block stays visible and unmoved. The booster effects
/// issue builds the bounce and replaces this file.
class BlockAnimated {
public:
    explicit BlockAnimated(std::shared_ptr<Block> block) : block_(std::move(block)) {}
    void showOnField() { shown_ = true; }
    /// Ends the bounce (played out in the real effect).
    void close() { shown_ = false; }
    /// Removes the bounce at once.
    void die() { shown_ = false; }
    void destructor() { shown_ = false; }
    bool shown() const { return shown_; }
    std::shared_ptr<Block> block() const { return block_.lock(); }

private:
    std::weak_ptr<Block> block_;
    bool shown_ = false;
};

}  // namespace nestora
