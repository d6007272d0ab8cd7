#pragma once
// The pointer-over hint: the group a click would remove, marked while the pointer stays.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/utils/FunctionHandle.h"

namespace nestora {

class Block;

/// Marks the group under the pointer (stones get a half-transparent mask, other blocks
/// shake) and the blocks an aimed booster would hit (they shake). Lives from the field's
/// `init` to its `destroy`; the field only hands it hovers off phones and tablets.
class HintMouseOver final {
public:
    static inline const std::string SINGLETON_ERROR =
        "HintMouseOver is singleton class. Use HintMouseOver.instance!";

    /// The one object, made on first use.
    static HintMouseOver& instance();
    /// Fresh state sized to the field's cells.
    static void init(int32_t cellCount);
    /// Clears the marks and drops the object.
    static void destroy();
    /// The cell count it was started with (0 when none).
    static int32_t cells();
    static void resetForTests() { destroy(); }

    void mouseOver(const std::shared_ptr<Block>& block);
    void selectFromBoosterManager(int32_t cell, const std::vector<std::shared_ptr<Block>>& blocks);
    void deselect();
    int32_t curBlock() const { return curBlock_; }
    /// Blocks marked now, by cell.
    size_t markedCount() const { return highlighted_.size(); }
    bool isShaking(int32_t cell) const;

private:
    struct PassKey {};

public:
    explicit HintMouseOver(PassKey);

private:
    struct Record {
        std::shared_ptr<Block> block;
        double x = 0;
        double y = 0;
        bool shaking = false;
    };
    void show(const std::shared_ptr<Block>& block, int32_t cell);
    void mark(const std::shared_ptr<Block>& block, const Block* source);
    void shakeFrame();
    static std::unique_ptr<HintMouseOver>& slot();

    int32_t curBlock_ = -1;
    std::string currentBlockType_;
    std::map<int32_t, Record> highlighted_;
    int32_t cellCount_ = 0;
    FunctionHandle shaker_;
};

}  // namespace nestora
