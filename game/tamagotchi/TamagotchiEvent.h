#pragma once
// The events the pet model dispatches on itself.

#include <string>

namespace nestora {

/// Event types of `TamagotchiModel`; "ITEM_ADDED" and "ITEM_REMOVED" carry the item as the
/// payload's reference "item".
class TamagotchiEvent final {
public:
    TamagotchiEvent() = delete;
    static inline const std::string CHANGE_HUNGER = "CHANGE_HUNGER";
    static inline const std::string CHANGE_HAPPINESS = "CHANGE_HAPPINESS";
    static inline const std::string CHANGE_STATE = "CHANGE_STATE";
    static inline const std::string CHANGE_ABILITIES = "CHANGE_ABILITIES";
    static inline const std::string CHANGE_POSITION = "CHANGE_POSITION";
    static inline const std::string CHANGE_LOOK_DIRECTION = "CHANGE_LOOK_DIRECTION";
    static inline const std::string ITEM_ADDED = "ITEM_ADDED";
    static inline const std::string ITEM_REMOVED = "ITEM_REMOVED";
    /// The payload reference under which the item events carry their item.
    static inline const std::string ITEM_REF = "item";
};

}  // namespace nestora
