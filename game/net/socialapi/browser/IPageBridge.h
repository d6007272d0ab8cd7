#pragma once
// The hosting page of a browser edition, as the game sees it: functions of the page the game may
// call, and functions of the game the page may call back.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// The page-script bridge of a browser edition. The desktop program has no hosting page and
/// never makes one; tests give the browser back ends a scripted page.
class IPageBridge {
public:
    /// A game function the page calls, with the page's arguments (a JSON array).
    using GameFunction = std::function<void(const nlohmann::json& args)>;

    virtual ~IPageBridge() = default;

    /// Whether the runtime offers the bridge at all.
    virtual bool available() const = 0;
    /// Calls the page function (a dotted path such as "mobage.me") with the arguments (a JSON
    /// array); true when it ran.
    virtual bool call(const std::string& function, const nlohmann::json& args = nlohmann::json::array()) = 0;
    /// Registers a game function under the name for the page to call; false when refused.
    virtual bool addCallback(const std::string& name, GameFunction function) = 0;
};

}  // namespace nestora
