/*
 * Rebuilds a callback event from a generic event's payload; if that is not an object, only the
 * type is kept and the method reads "null".
 */
#include "game/net/socialapi/Networks/ok/ApiCallbackEvent.h"

#include "game/figures/JsonValue.h"

namespace nestora {

ApiCallbackEvent ApiCallbackEvent::from(const GameEvent& event) {
    const nlohmann::json& payload = *event.data.data;
    if (!payload.is_object()) return ApiCallbackEvent(event.type);
    return ApiCallbackEvent(event.type, JsonValue::textAt(payload, "method"),
                            JsonValue::textAt(payload, "result"), JsonValue::textAt(payload, "data"));
}

}  // namespace nestora
