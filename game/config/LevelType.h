#pragma once
// Level goal kinds.

#include <string>
#include <vector>

namespace nestora {

/// Level goal kinds of level data; the value selects the level class.
class LevelType final {
public:
    LevelType() = delete;

    static inline const std::string GREEN = "green";    // GreenLevel: IGetPercent
    static inline const std::string PINK = "pink";      // PinkLevel: ISaveEgg, IPetLost
    static inline const std::string BLUE = "blue";      // BlueLevel: IStepsLimited, ISaveEgg
    static inline const std::string YELLOW = "yellow";  // YellowLevel: IStepsLimited, ISaveEgg, IPetLost
    static inline const std::string GOLDEN = "golden";  // GoldenLevel: IStepsLimited
    static inline const std::string NONE = "none";      // no level class (no use)

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() { return {GREEN, PINK, BLUE, YELLOW, GOLDEN, NONE}; }
};

}  // namespace nestora
