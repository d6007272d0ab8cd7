#pragma once
// An event the VK container reports to the game.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/events/GameEvent.h"

namespace nestora {

/// One event of the VK container: its type, `data` (an object) and `params` (the arguments that
/// came with it). The payload carries both ({"data", "params"}), so a listener of the hub reads
/// them from the event it is given (`CustomEvent::paramsOf`).
class CustomEvent final : public GameEvent {
public:
    static inline const std::string CONN_INIT = "onConnectionInit";
    static inline const std::string WINDOW_BLUR = "onWindowBlur";
    static inline const std::string WINDOW_FOCUS = "onWindowFocus";
    static inline const std::string APP_ADDED = "onApplicationAdded";
    static inline const std::string WALL_SAVE = "onWallPostSave";
    static inline const std::string WALL_CANCEL = "onWallPostCancel";
    static inline const std::string PHOTO_SAVE = "onProfilePhotoSave";
    static inline const std::string PHOTO_CANCEL = "onProfilePhotoCancel";

    explicit CustomEvent(std::string type, nlohmann::json data = nlohmann::json::object(),
                         nlohmann::json params = nlohmann::json::array())
        : GameEvent(
              std::move(type), false,
              vexel::Payload(nlohmann::json{{"data", std::move(data)}, {"params", std::move(params)}})) {}

    /// The arguments of a dispatched container event (an empty list for another event).
    static nlohmann::json paramsOf(const GameEvent& event) {
        const nlohmann::json& payload = *event.data.data;
        return payload.is_object() && payload.contains("params") ? payload["params"]
                                                                 : nlohmann::json::array();
    }
};

}  // namespace nestora
