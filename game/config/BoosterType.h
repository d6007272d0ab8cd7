#pragma once
// Booster, pet food and pet toy ids. Variables rather than constants (nothing assigns them).

#include <string>
#include <vector>

namespace nestora {

/// Booster ids and the pet's food and toy ids, as bought, counted and sent to the server.
class BoosterType final {
public:
    BoosterType() = delete;

    static inline std::string PICK = "pick";               // booster
    static inline std::string BALL = "ball";               // booster
    static inline std::string PETARD = "petard";           // booster
    static inline std::string NIPPERS = "nippers";         // booster
    static inline std::string KEY = "key";                 // booster
    static inline std::string SPRING = "spring";           // booster
    static inline std::string STEP_CANCEL = "stepCancel";  // booster (undo one move)
    static inline std::string RAINBOW = "rainbow";         // booster
    static inline std::string BOMB = "bomb";      // removal cause: a bomb block's explosion (not sold)
    static inline std::string ROCKET = "rocket";  // the booster armed from the cloud
    static inline std::string RUBY = "ruby";      // no use
    static inline std::string FOOD_APPLE = "food_apple";    // pet food
    static inline std::string FOOD_SALAD = "food_salad";    // pet food
    static inline std::string FOOD_SUSHI = "food_sushi";    // pet food
    static inline std::string FOOD_CAKE = "food_cake";      // pet food
    static inline std::string TOY_BUBBLES = "toy_bubbles";  // pet toy
    static inline std::string TOY_MARKER = "toy_marker";    // pet toy
    static inline std::string TOY_BALL = "toy_ball";        // pet toy
    static inline std::string TOY_SKATES = "toy_skates";    // pet toy

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        return {PICK,      BALL,        PETARD,     NIPPERS,  KEY,        SPRING,     STEP_CANCEL,
                RAINBOW,   BOMB,        ROCKET,     RUBY,     FOOD_APPLE, FOOD_SALAD, FOOD_SUSHI,
                FOOD_CAKE, TOY_BUBBLES, TOY_MARKER, TOY_BALL, TOY_SKATES};
    }
};

}  // namespace nestora
