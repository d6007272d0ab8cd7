#pragma once
// A hosting page for the tests: page functions answer from a script, every call is recorded, and
// the test calls the game's registered functions as the page would.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/net/socialapi/browser/IPageBridge.h"

namespace nestora::testing {

class ScriptedPage : public IPageBridge {
public:
    /// A page function: given the arguments, whether it ran.
    using PageFunction = std::function<bool(const nlohmann::json& args)>;

    struct Call {
        std::string function;
        nlohmann::json args;
    };

    bool isAvailable = true;
    /// Names addCallback refuses.
    std::vector<std::string> refusedCallbacks;

    /// Defines a page function; one that is not defined does not run (call answers false).
    void define(const std::string& function, PageFunction body) { functions_[function] = std::move(body); }
    /// Defines a page function that always runs and does nothing else.
    void defineNoop(const std::string& function) {
        define(function, [](const nlohmann::json&) { return true; });
    }

    bool available() const override { return isAvailable; }
    bool call(const std::string& function, const nlohmann::json& args) override {
        calls.push_back({function, args});
        if (!isAvailable) return false;
        auto found = functions_.find(function);
        return found != functions_.end() && found->second(args);
    }
    bool addCallback(const std::string& name, GameFunction function) override {
        for (const auto& refused : refusedCallbacks)
            if (refused == name) return false;
        callbacks_[name] = std::move(function);
        return true;
    }

    /// Whether the game registered a function under the name.
    bool hasCallback(const std::string& name) const { return callbacks_.count(name) != 0; }
    /// The page calls the game's function; false when none is registered under the name.
    bool callGame(const std::string& name, const nlohmann::json& args = nlohmann::json::array()) {
        auto found = callbacks_.find(name);
        if (found == callbacks_.end()) return false;
        auto function = found->second;  // the function may register again while it runs
        function(args);
        return true;
    }
    /// The recorded calls of one page function, in order.
    std::vector<Call> callsOf(const std::string& function) const {
        std::vector<Call> result;
        for (const auto& c : calls)
            if (c.function == function) result.push_back(c);
        return result;
    }

    std::vector<Call> calls;

private:
    std::map<std::string, PageFunction> functions_;
    std::map<std::string, GameFunction> callbacks_;
};

}  // namespace nestora::testing
