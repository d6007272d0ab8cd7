#pragma once
// The event of an Odnoklassniki container callback.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/events/GameEvent.h"

namespace nestora {

/// A callback of the container's proxy ("apiCallBack"): the box's method, its result and its
/// data. The payload carries the same three texts, so a hub listener reads them from the event's
/// data ({"method", "result", "data"}).
class ApiCallbackEvent final : public GameEvent {
public:
    static inline const std::string CALL_BACK = "call_back_event";

    explicit ApiCallbackEvent(std::string type, std::string method = "null", std::string result = "",
                              std::string data = "")
        : GameEvent(std::move(type), false, vexel::Payload(payloadOf(method, result, data))),
          method(std::move(method)),
          result(std::move(result)),
          data_(std::move(data)) {}

    std::string method;
    std::string result;
    const std::string& callbackData() const { return data_; }

    ApiCallbackEvent clone() const { return ApiCallbackEvent(type, method, result, data_); }

    /// The three texts of a dispatched callback, read from its payload.
    static ApiCallbackEvent from(const GameEvent& event);

private:
    static nlohmann::json payloadOf(const std::string& method, const std::string& result,
                                    const std::string& data) {
        return nlohmann::json{{"method", method}, {"result", result}, {"data", data}};
    }
    std::string data_;
};

}  // namespace nestora
