#pragma once
// Amulet ids.

#include <string>
#include <vector>

namespace nestora {

/// Amulet ids, as bought and as sent by the game server.
class AmuletType final {
public:
    AmuletType() = delete;

    static inline const std::string LIFE = "life";  // raises the most lives to Config.MAX_LIFE_AMULET (12)
    static inline const std::string REGENERATION =
        "regeneration";  // one life every Config.LIFE_REGENERATION_AMULET (1200) seconds
    static inline const std::string PROSPERITY = "prosperity";  // changes how paint blocks and stones behave
    static inline const std::string VISIBILITY =
        "visibility";  // shows more of a tall level, Config.COUNT_OF_VISIBILITY (3) times
    static inline const std::string STRENGTHENING = "strengthening";  // strengthens boosters
    static inline const std::string VESELIYA = "veseliya";            // pet amulet of cheerfulness
    static inline const std::string SITOSTI = "sitosti";              // pet amulet of satiety

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        return {LIFE, REGENERATION, PROSPERITY, VISIBILITY, STRENGTHENING, VESELIYA, SITOSTI};
    }
};

}  // namespace nestora
