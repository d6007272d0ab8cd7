#pragma once
// One animation request a block keeps queued until a mover plays it.

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace nestora {

/// An animation kind and its parameters (targets, "time" in seconds, "delay", control keys).
struct AnimationInfo {
    /// The given time always replaces any "time" the parameters held.
    AnimationInfo(std::string type, double time, nlohmann::json params = nlohmann::json::object())
        : type(std::move(type)), params(params.is_object() ? std::move(params) : nlohmann::json::object()) {
        this->params["time"] = time;
    }
    std::string toString() const { return "Type: " + type; }

    std::string type;
    nlohmann::json params;
};

}  // namespace nestora
