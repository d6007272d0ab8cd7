#pragma once
// The browser VK edition's bridge to VK's container code: its local channel and the direct REST.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/EventHub.h"
#include "game/net/socialapi/Networks/vk/DataProvider.h"
#include "game/net/socialapi/browser/ILocalChannel.h"

namespace nestora {

/// The container's channel and the REST client of one browser VK launch. With a channel name
/// (`lc_name`) it listens on "_out_" + name and sends to "_in_" + name; bridge messages wait in
/// a queue until the handshake, after which they go in the order made. `api` sends
/// `friends.get` and `wall.get` over direct REST always, every call while there is no channel
/// or `directApiAccess` is set, and every other call over the channel, matched by call id.
/// Its hub carries "onConnectionInit" once and a `CustomEvent` for each container event.
class APIConnection {
public:
    using Launch = std::map<std::string, std::string>;

    /// The VK REST endpoint when the launch names none.
    static inline const std::string REST_ENDPOINT = "https://api.vk.com/api.php";
    /// The domains of VK's container code, the only callers the channels take.
    static inline const std::vector<std::string> CONTAINER_DOMAINS = {"vk.com", "*.vk.com", "vk.ru",
                                                                      "*.vk.ru"};

    explicit APIConnection(LocalChannelFactory channels);

    void start(const Launch& launch);
    void api(const std::string& method, nlohmann::json params, DataProvider::Complete onComplete,
             DataProvider::Error onError);
    void callMethod(const std::string& name, nlohmann::json args = nlohmann::json::array());
    void navigateToURL(const std::string& url, const std::string& window = "_self");
    void debug(const nlohmann::json& value);
    void forceDirectApiAccess(bool on = true) { directApiAccess_ = on; }

    EventHub& events() { return events_; }
    bool loaded() const { return loaded_; }
    bool hasChannel() const { return !name_.empty(); }
    size_t pendingCalls() const { return pending_.size(); }
    DataProvider* rest() { return rest_.get(); }

private:
    struct Reply {
        DataProvider::Complete onComplete;
        DataProvider::Error onError;
    };

    void send(const std::string& method, nlohmann::json args);
    void deliver(const std::string& method, const nlohmann::json& args);
    void onSendStatus(const std::string& level);
    void onCall(const std::string& method, const nlohmann::json& args);
    void initConnection();
    void apiCallback(const nlohmann::json& args);
    void customEvent(const std::string& name, nlohmann::json params);

    LocalChannelFactory makeChannel_;
    std::unique_ptr<ILocalChannel> sending_, receiving_;
    std::string name_;
    std::optional<std::vector<nlohmann::json>> queue_;
    bool loaded_ = false, directApiAccess_ = false, firstStatus_ = true;
    int64_t nextCallId_ = 0;
    std::map<int64_t, Reply> pending_;
    std::unique_ptr<DataProvider> rest_;
    EventHub events_;
};

}  // namespace nestora
