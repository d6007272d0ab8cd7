#pragma once
// A named message channel of the runtime between the game and a network's container code in the
// same browser.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nestora {

/// One local channel. One side listens under a name and takes calls (a method and its
/// arguments); any side sends calls to a name and is told whether each was delivered. The
/// desktop program has no container and never makes one; tests use an in-process hub.
class ILocalChannel {
public:
    /// A call received: the method and its arguments (a JSON array).
    using Receiver = std::function<void(const std::string& method, const nlohmann::json& args)>;
    /// A delivery report of a send: its level, "status" for a delivered call, "error" otherwise.
    using StatusHandler = std::function<void(const std::string& level)>;

    virtual ~ILocalChannel() = default;

    /// Binds the channel under the name; false when another channel holds it ("name taken").
    virtual bool listen(const std::string& name, Receiver receiver) = 0;
    /// Sends a call to the channel bound under the name; the report goes to the status handler.
    virtual void send(const std::string& name, const std::string& method,
                      const nlohmann::json& args = nlohmann::json::array()) = 0;
    /// Releases the name this channel listens under (nothing when it listens under none).
    virtual void close() = 0;
    /// Where the delivery reports of this channel's sends go.
    virtual void setStatusHandler(StatusHandler handler) = 0;
    /// Only calls from these domains reach the receiver.
    virtual void allowDomains(const std::vector<std::string>& domains) = 0;
};

/// Makes a fresh channel of the runtime.
using LocalChannelFactory = std::function<std::unique_ptr<ILocalChannel>()>;

}  // namespace nestora
