#pragma once
// Booster, pet food and pet toy ids.

#include <string>
#include <vector>

namespace nestora {

/// Booster ids and the pet's food and toy ids, as bought, counted and sent to the server.
class BoosterType final {
public:
    BoosterType() = delete;

    static inline const std::string PICK = "pick";               // booster
    static inline const std::string BALL = "ball";               // booster
    static inline const std::string PETARD = "petard";           // booster
    static inline const std::string NIPPERS = "nippers";         // booster
    static inline const std::string KEY = "key";                 // booster
    static inline const std::string SPRING = "spring";           // booster
    static inline const std::string STEP_CANCEL = "stepCancel";  // booster (undo one move)
    static inline const std::string RAINBOW = "rainbow";         // booster
    static inline const std::string BOMB = "bomb";      // removal cause: a bomb block's explosion (not sold)
    static inline const std::string ROCKET = "rocket";  // the booster armed from the cloud
    static inline const std::string RUBY = "ruby";      // no use
    static inline const std::string FOOD_APPLE = "food_apple";    // pet food
    static inline const std::string FOOD_SALAD = "food_salad";    // pet food
    static inline const std::string FOOD_SUSHI = "food_sushi";    // pet food
    static inline const std::string FOOD_CAKE = "food_cake";      // pet food
    static inline const std::string TOY_BUBBLES = "toy_bubbles";  // pet toy
    static inline const std::string TOY_MARKER = "toy_marker";    // pet toy
    static inline const std::string TOY_BALL = "toy_ball";        // pet toy
    static inline const std::string TOY_SKATES = "toy_skates";    // pet toy

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        return {PICK,      BALL,        PETARD,     NIPPERS,  KEY,        SPRING,     STEP_CANCEL,
                RAINBOW,   BOMB,        ROCKET,     RUBY,     FOOD_APPLE, FOOD_SALAD, FOOD_SUSHI,
                FOOD_CAKE, TOY_BUBBLES, TOY_MARKER, TOY_BALL, TOY_SKATES};
    }
};

}  // namespace nestora
