#pragma once
// The names of the pet's behaviour states.

#include <string>

namespace nestora {

/// The states the behaviour controller moves the pet between (the model's `state`).
class PetStates final {
public:
    PetStates() = delete;
    static inline const std::string IDLE = "idle";
    static inline const std::string IDLE_HUNGRY = "idle_hungry";
    static inline const std::string IDLE_SAD = "idle_sad";
    static inline const std::string WALKING = "walking";
    static inline const std::string DANCING = "dancing";
    static inline const std::string PRE_FOLLOW_CURSOR = "pre_follow_cursor";
    static inline const std::string FOLLOW_CURSOR = "follow_cursor";
    static inline const std::string GET_ITEM = "get_item";
    static inline const std::string GO_TO_SLEEP = "go_to_sleep";
    static inline const std::string SLEEP = "sleep";

    /// One of the three standing states.
    static bool isIdle(const std::string& state) {
        return state == IDLE || state == IDLE_HUNGRY || state == IDLE_SAD;
    }
};

}  // namespace nestora
