#pragma once
// One entry of the game server's resend queue.

#include <functional>
#include <string>

namespace nestora {

/// A queued command: the JSON text of its form fields (its identity in the queue), its name
/// and its caller's callback.
struct RequestDATA {
    std::string request;
    std::string comand;
    std::function<void(const std::string&)> callBack;
};

}  // namespace nestora
