#pragma once
// Block colours, upper-case, as level data and part names spell them.

#include <string>
#include <vector>

namespace nestora {

/// Block colours; the playable five also end layout and texture part names.
class StoneColor final {
public:
    StoneColor() = delete;

    static inline const std::string RED = "RED";        // playable
    static inline const std::string BLUE = "BLUE";      // playable
    static inline const std::string YELLOW = "YELLOW";  // playable
    static inline const std::string PINK = "PINK";      // playable
    static inline const std::string GREEN = "GREEN";    // playable
    static inline const std::string GREY =
        "GREY";  // many-colour stone pictures, flying score of a saved nestling
    static inline const std::string MANY = "MANY";      // a removal of many-colour stones in scoring
    static inline const std::string ORANGE = "ORANGE";  // tested by the block factory
    static inline const std::string BLACK = "BLACK";    // known to the colour helper
    static inline const std::string WHITE = "WHITE";    // unused
    static inline const std::string NONE = "NONE";      // unused

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        return {RED, BLUE, YELLOW, PINK, GREEN, GREY, MANY, ORANGE, BLACK, WHITE, NONE};
    }
};

}  // namespace nestora
