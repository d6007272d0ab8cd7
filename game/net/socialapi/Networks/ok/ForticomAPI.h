#pragma once
// The bridge to the Odnoklassniki container's proxy over the runtime's local channel.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/EventHub.h"
#include "game/net/socialapi/browser/ILocalChannel.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

/// One bridge for the run: it listens under "_api_" + the channel name and sends its calls to
/// "_proxy_" + the name. Calls made before the proxy answers "establishConnection" wait in a
/// pool and go out in the order made. While the name is held by another instance of the game
/// the holder is asked to close it and binding is tried again every 200 ms. Without a channel
/// factory (the desktop has no container) nothing is bound and every call stays pooled.
class ForticomAPI final {
public:
    static inline const std::string CONNECTED = "connection established";
    static inline const std::string SEND_ERROR = "send failed";
    static constexpr double RETRY_MS = 200;
    /// Domains of the container whose calls the bridge accepts.
    static inline const std::vector<std::string> CONTAINER_DOMAINS = {"ok.ru", "*.ok.ru", "odnoklassniki.ru",
                                                                      "*.odnoklassniki.ru"};

    /// A call made before the connection.
    struct PoolItem {
        std::string method;
        nlohmann::json args;
    };

    static ForticomAPI& instance();
    /// How the bridge makes its channels; the runtime of a browser edition installs it.
    static void setChannelFactory(LocalChannelFactory factory);

    /// The channel name; setting it stores the name and starts connecting.
    static const std::string& connection() { return instance().name_; }
    static void setConnection(const std::string& name);

    static void showPermissions(const std::vector<std::string>& names);
    static void showInvite(const nlohmann::json& text = nullptr, const nlohmann::json& params = nullptr,
                           const nlohmann::json& ids = nullptr);
    static void showNotification(const nlohmann::json& text, const nlohmann::json& params = nullptr,
                                 const nlohmann::json& ids = nullptr);
    static void showConfirmation(const std::string& method, const std::string& text, const std::string& sig);
    static void setWindowSize(int width, int height);
    static void send(const std::string& method, const nlohmann::json& args = nlohmann::json::array());

    /// Listeners of CONNECTED, SEND_ERROR and ApiCallbackEvent::CALL_BACK.
    [[nodiscard]] static vexel::Subscription addEventListener(const std::string& type,
                                                              std::function<void(const GameEvent&)> listener);

    /// The receiving channel is bound.
    bool connectedSelf() const { return connectedSelf_; }
    /// The proxy has answered "establishConnection".
    bool connected() const { return connected_; }
    const std::vector<PoolItem>& pool() const { return pool_; }

    static void resetForTests();

private:
    ForticomAPI();
    void attempt(bool byTimer);
    void call(const std::string& method, nlohmann::json args);
    void onProxyCall(const std::string& method, const nlohmann::json& args);
    void establishConnection();
    /// A one-off call on a fresh channel whose delivery reports nobody reads.
    void sendOnFreshChannel(const std::string& to, const std::string& method);
    std::string receivingName() const { return "_api_" + name_; }
    std::string proxyName() const { return "_proxy_" + name_; }

    LocalChannelFactory factory_;
    std::string name_;
    bool connectedSelf_ = false;
    bool connected_ = false;
    std::unique_ptr<ILocalChannel> channel_;
    vexel::Timer timer_{RETRY_MS};
    vexel::Subscription tick_;
    std::vector<PoolItem> pool_;
    EventHub events_;
};

}  // namespace nestora
