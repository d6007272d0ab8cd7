#pragma once
// Block animation kinds and animation source codes.

#include <string>
#include <vector>

namespace nestora {

/// Kinds of block animation in an animation record, and the codes of an animation's source.
class AnimationType final {
public:
    AnimationType() = delete;

    static inline const std::string DOWN = "down";                  // move down one step
    static inline const std::string LEFT = "left";                  // move left one step
    static inline const std::string DELETE = "delete";              // removal
    static inline const std::string LOST = "lost";                  // a block lost off the field
    static inline const std::string ACTIVATE = "activate";          // activation of a special block
    static inline const std::string CLICK = "click";                // reaction to a touch
    static inline const std::string FALL = "fall";                  // a nestling running off the field
    static inline const std::string CREATE = "create";              // appearance of a new block
    static inline const std::string FALL_FROM_TOP = "fallFromTop";  // a block entering from above
    static inline const std::string FREE = "free";                  // a nestling set free
    static inline const std::string ADD_STATE = "addState";         // an overlay state added
    static inline const std::string REMOVE_STATE = "removeState";   // an overlay state removed
    static inline const std::string JELLY_DOWN = "jellyDown";       // wobble after moving down
    static inline const std::string JELLY_SIDE = "jellySide";       // wobble after moving sideways
    static inline const std::string CHANGE_COLOR = "changeColor";   // no use

    // Where an animation comes from (there is no code 5).
    static constexpr int FROM_MOVIE = 1;           // source: a frame clip
    static constexpr int FROM_JSON = 2;            // source: a JSON animation
    static constexpr int FROM_TWEEN = 3;           // source: a tween
    static constexpr int FROM_JSON_LIL = 4;        // source: the small JSON animation of nestlings
    static constexpr int FROM_JSON_BIRDS_RUN = 6;  // source: the running-birds JSON animation
    static constexpr int CONSTRUCT_BLOCKS = 7;     // source: assembled from block parts (many-colour stone)

    /// Every value of the vocabulary, in declaration order.
    static std::vector<std::string> all() {
        return {DOWN,          LEFT, DELETE,    LOST,         ACTIVATE,   CLICK,      FALL,        CREATE,
                FALL_FROM_TOP, FREE, ADD_STATE, REMOVE_STATE, JELLY_DOWN, JELLY_SIDE, CHANGE_COLOR};
    }
};

}  // namespace nestora
