/*
 * Offers one static lookup that turns an animal's part name into a display node, next to a list of
 * such names. The constants are only spellings for callers: get() does not check its argument
 * against them, so a name outside the list is tried in the same way. A successful call returns a
 * newly made animation or a newly made holder, so two callers never receive the same outer node.
 */
#pragma once
// Turns a part name into an animal animation, or a still frame of a small-bird clip.

#include <memory>
#include <string>

#include "vexel/display/DisplayNode.h"

namespace nestora {

/// The factory layout players ask for birds and other animals by part name.
class AnimalsCreator final {
public:
    // Everything here is static, so creating an instance is ruled out at compile time.
    AnimalsCreator() = delete;
    static inline const std::string FROG_1 = "FROG_1";
    static inline const std::string FROG_2 = "FROG_2";
    static inline const std::string VARAN_1 = "VARAN_1";
    static inline const std::string VARAN_2 = "VARAN_2";
    // Spelled without the underscore that its neighbours have. The text reaches the lookup as it
    // stands, so changing it here alone would ask for another name.
    static inline const std::string VARAN4 = "VARAN4";
    static inline const std::string VARAN_5 = "VARAN_5";
    static inline const std::string BIRD_FLAMINGO_1 = "BIRD_FLAMINGO_1";
    // get() cuts "_LEFT" out, looks up "BIRD_FLAMINGO_1" and sets a horizontal scale of -1, so no
    // separate left-facing animation is requested.
    static inline const std::string BIRD_FLAMINGO_1_LEFT = "BIRD_FLAMINGO_1_LEFT";
    static inline const std::string BIRD_PAVLIN_2 = "BIRD_PAVLIN_2";
    static inline const std::string BIRD_PAVLIN_4 = "BIRD_PAVLIN_4";
    static inline const std::string BIRD_PELIKAN_1 = "BIRD_PELIKAN_1";
    static inline const std::string BIRD_PELIKAN_2 = "BIRD_PELIKAN_2";
    static inline const std::string BIRD_SOVA_1 = "BIRD_SOVA_1";
    static inline const std::string BIRD_SOVA_2 = "BIRD_SOVA_2";
    static inline const std::string BIRD_SOVA_3 = "BIRD_SOVA_3";
    static inline const std::string BIRD_STRAUS_2 = "BIRD_STRAUS_2";
    static inline const std::string BIRD_PENGUIN_2 = "BIRD_PENGUIN_2";
    static inline const std::string BIRD_POSTMAN = "BIRD_POSTMAN";
    static inline const std::string BIRD_STORK_STAY = "BIRD_STORK_STAY";
    static inline const std::string BIRD_STORK_RUN = "BIRD_STORK_RUN";
    static inline const std::string BIRD_POPUGAJ_STAY = "BIRD_POPUGAJ_STAY";
    static inline const std::string BIRD_POPUGAJ_RUN = "BIRD_POPUGAJ_RUN";
    static inline const std::string BIRD_FLAMINGO_RUN = "BIRD_FLAMINGO_RUN";
    static inline const std::string BIRD_PELIKAN_RUN = "BIRD_PELIKAN_RUN";
    static inline const std::string BIRD_PAVLIN_RUN = "BIRD_PAVLIN_RUN";
    static inline const std::string BIRD_PENGUIN_RUN = "BIRD_PENGUIN_RUN";
    static inline const std::string BIRD_STRAUS_RUN = "BIRD_STRAUS_RUN";
    static inline const std::string BIRD_SOVA_RUN = "BIRD_SOVA_RUN";
    static inline const std::string BIRD_SMALL_BLUE = "BIRD_SMALL_BLUE";
    static inline const std::string BIRD_SMALL_CYAN = "BIRD_SMALL_CYAN";
    static inline const std::string BIRD_SMALL_GREEN = "BIRD_SMALL_GREEN";
    static inline const std::string BIRD_SMALL_RED = "BIRD_SMALL_RED";
    static inline const std::string BIRD_SMALL_PINK_1 = "BIRD_SMALL_PINK_1";
    static inline const std::string BIRD_SMALL_PINK_2 = "BIRD_SMALL_PINK_2";
    static inline const std::string BIRD_SMALL_BLUE_LEFT = "BIRD_SMALL_BLUE_LEFT";
    static inline const std::string BIRD_SMALL_CYAN_LEFT = "BIRD_SMALL_CYAN_LEFT";
    static inline const std::string BIRD_SMALL_GREEN_LEFT = "BIRD_SMALL_GREEN_LEFT";
    static inline const std::string BIRD_SMALL_RED_LEFT = "BIRD_SMALL_RED_LEFT";
    // The marker stands before the number here. That works because get() searches the whole head
    // for "_LEFT" and not just its end.
    static inline const std::string BIRD_SMALL_PINK_LEFT_1 = "BIRD_SMALL_PINK_LEFT_1";
    static inline const std::string BIRD_SMALL_PINK_LEFT_2 = "BIRD_SMALL_PINK_LEFT_2";
    // This name says PINGUIN where the BIRD_PENGUIN names say PENGUIN; the two spellings are
    // different keys.
    static inline const std::string BIRD_SMALL_FREE_PINGUIN = "BIRD_SMALL_FREE_PINGUIN";
    static inline const std::string BIRD_SMALL_FREE_OWL = "BIRD_SMALL_FREE_OWL";
    static inline const std::string BIRD_SMALL_FREE_PELIKAN = "BIRD_SMALL_FREE_PELIKAN";
    static inline const std::string BIRD_SMALL_FREE_STRAUS = "BIRD_SMALL_FREE_STRAUS";
    static inline const std::string BIRD_SMALL_FREE_FLAMINGO = "BIRD_SMALL_FREE_FLAMINGO";
    static inline const std::string BIRD_SMALL_FREE_PAVLIN = "BIRD_SMALL_FREE_PAVLIN";

    /// An animation of the name's head (before "__"; "_LEFT" mirrors it), else a container with
    /// the small-bird clip of the head stopped at a random frame other than the first, else null.
    static std::shared_ptr<vexel::DisplayNode> get(const std::string& name);
};

}  // namespace nestora
