#pragma once
// Block kinds as they appear in level data and in the block factory.

#include <string>
#include <vector>

namespace nestora {

/// Kinds of field block; the cell codes of level data.
class BlockType final {
public:
    BlockType() = delete;

    static inline const std::string STONE = "stone";                          // an ordinary coloured stone
    static inline const std::string STONE_MANY_COLORS = "stone_many_colors";  // a many-colour stone
    static inline const std::string RANDOM_COLOR_STONE =
        "random_color_stone";  // a "stone" whose colour is drawn at creation by the colour helper for its
                               // cell
    static inline const std::string EGG = "egg";              // an egg
    static inline const std::string NESTLING = "nestling";    // a nestling
    static inline const std::string BOMB = "bomb";            // a bomb
    static inline const std::string BALL = "ball";            // a ball
    static inline const std::string KEY = "key";              // a key
    static inline const std::string CHAIN = "chain";          // a chain
    static inline const std::string IRON = "iron";            // the frog block
    static inline const std::string SPRING = "spring";        // a spring
    static inline const std::string RUBY = "ruby";            // a ruby
    static inline const std::string EMPTY_BOX = "empty_box";  // the cage block
    static inline const std::string MOULD = "chestnut";       // the mould block
    static inline const std::string PAINT = "paint";          // a paint block
    static inline const std::string STATIC = "static";        // a fixed block
    static inline const std::string LOCKED = "locked";        // a locked cell
    static inline const std::string GROUND =
        "ground";  // not a cell code: the kind that stands for the position below the field's last row, which
                   // cages, keys, bombs, rubies and nestlings react to
    static inline const std::string BLOCK = "block";  // no use
    static inline const std::string NONE = "none";    // no use

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        return {STONE,
                STONE_MANY_COLORS,
                RANDOM_COLOR_STONE,
                EGG,
                NESTLING,
                BOMB,
                BALL,
                KEY,
                CHAIN,
                IRON,
                SPRING,
                RUBY,
                EMPTY_BOX,
                MOULD,
                PAINT,
                STATIC,
                LOCKED,
                GROUND,
                BLOCK,
                NONE};
    }
};

}  // namespace nestora
