/*
 * Connects the game to the VK container through a pair of local channels and to the REST server
 * through DataProvider. Calls to the container wait in a queue until a handshake, which completes
 * either when the first message is reported delivered or when the container calls initConnection.
 * After that they go out directly, and the container's calls come back through onCall as API
 * answers or custom events. api chooses between the two routes; start must run first, since it
 * creates both.
 */
#include "game/net/socialapi/Networks/vk/APIConnection.h"

#include <set>

#include "game/figures/JsonValue.h"
#include "game/net/socialapi/Networks/vk/CustomEvent.h"

namespace nestora {

namespace {

// A missing key and an empty value look the same to the caller.
std::string launchValue(const APIConnection::Launch& launch, const std::string& key) {
    const auto it = launch.find(key);
    return it == launch.end() ? std::string() : it->second;
}

// The container's calls that stand for a custom event of their own name.
const std::set<std::string>& eventCalls() {
    static const std::set<std::string> calls = {
        "onSettingsChanged",  "onLocationChanged",   "onWindowResized", "onApplicationAdded",
        "onWindowBlur",       "onWindowFocus",       "onWallPostSave",  "onWallPostCancel",
        "onProfilePhotoSave", "onProfilePhotoCancel"};
    return calls;
}

}  // namespace

APIConnection::APIConnection(LocalChannelFactory channels) : makeChannel_(std::move(channels)) {}

void APIConnection::start(const Launch& launch) {
    const std::string endpoint = launchValue(launch, "api_url");
    rest_ = std::make_unique<DataProvider>(endpoint.empty() ? REST_ENDPOINT : endpoint,
                                           launchValue(launch, "api_id"), launchValue(launch, "sid"),
                                           launchValue(launch, "secret"), launchValue(launch, "viewer_id"));
    name_ = launchValue(launch, "lc_name");
    // Without a channel name or a factory no channel is made, and api then works over REST alone.
    if (name_.empty() || !makeChannel_) {
        name_.clear();
        return;
    }
    // The queue and the sending channel must exist before the handlers are set and listening
    // starts, because debug may use both from there on.
    queue_.emplace();
    sending_ = makeChannel_();
    receiving_ = makeChannel_();
    sending_->allowDomains(CONTAINER_DOMAINS);
    receiving_->allowDomains(CONTAINER_DOMAINS);
    sending_->setStatusHandler([this](const std::string& level) { onSendStatus(level); });
    receiving_->setStatusHandler(
        [this](const std::string& level) { debug("onReceivingStatusEvent: " + level); });
    // The prefixes are seen from the container: for the name "abc" the game listens on "_out_abc"
    // and sends to "_in_abc".
    if (!receiving_->listen("_out_" + name_, [this](const std::string& method, const nlohmann::json& args) {
            onCall(method, args);
        }))
        debug("Connection name is already in use: _out_" + name_);
    // Sent at once: its delivery report is the handshake.
    deliver("initConnection", nlohmann::json::array());
}

// Without a channel the message is dropped; before the handshake it is stored as a [method, args]
// pair, which initConnection later unpacks by position.
void APIConnection::send(const std::string& method, nlohmann::json args) {
    if (!sending_) return;
    if (!loaded_) {
        queue_->push_back(nlohmann::json::array({method, std::move(args)}));
        return;
    }
    deliver(method, args);
}

// Bypasses the queue, so apart from the handshake message itself it is for use once the connection
// is loaded.
void APIConnection::deliver(const std::string& method, const nlohmann::json& args) {
    sending_->send("_in_" + name_, method, args);
}

void APIConnection::onSendStatus(const std::string& level) {
    if (!firstStatus_) return;
    // Only the first report counts, as it belongs to the handshake message. The flag is cleared
    // before debug, which can itself send. If the level is not "status", the handshake is left to
    // the container's own initConnection call.
    firstStatus_ = false;
    debug("StatusEvent: " + level);
    if (level == "status") initConnection();
}

void APIConnection::initConnection() {
    if (loaded_) return;
    // Both ways of completing the handshake can occur, and this flag makes the second do nothing.
    // It also lets the debug line below go out directly, ahead of the queued messages.
    loaded_ = true;
    debug("Connection initialized.");
    // The queue goes before the listeners hear of the handshake, so what they send follows it.
    auto waiting = std::move(*queue_);
    queue_->clear();
    for (auto& message : waiting) deliver(message[0].get<std::string>(), message[1]);
    events_.dispatchEventWith(CustomEvent::CONN_INIT);
}

void APIConnection::onCall(const std::string& method, const nlohmann::json& args) {
    // Arguments that are not an array are replaced by an empty list, so the branches below can
    // index after checking only the size.
    const nlohmann::json list = args.is_array() ? args : nlohmann::json::array();
    if (method == "initConnection") return initConnection();
    if (method == "apiCallback") return apiCallback(list);
    if (method == "customEvent") {
        if (list.empty()) return;
        nlohmann::json rest = nlohmann::json::array();
        // The first element is the event's name and the others its parameters: ["onX", 1, 2]
        // becomes event onX with [1, 2].
        for (size_t i = 1; i < list.size(); ++i) rest.push_back(list[i]);
        return customEvent(JsonValue::toText(list[0]), std::move(rest));
    }
    if (eventCalls().count(method)) customEvent(method, list);
}

void APIConnection::apiCallback(const nlohmann::json& args) {
    if (args.empty()) return;
    const auto id = static_cast<int64_t>(JsonValue::toNumber(args[0], -1));
    const auto entry = pending_.find(id);
    if (entry == pending_.end()) return;
    // The entry is taken out before its callback runs, so the callback may start further calls
    // that change the map, and a repeated answer with the same id finds nothing.
    const Reply reply = std::move(entry->second);
    pending_.erase(entry);
    const nlohmann::json data = args.size() > 1 ? args[1] : nlohmann::json();
    // The presence of `error` decides, even beside a `response`. For [5, {"response": 1}] call 5
    // completes with 1; data without either key completes with null.
    if (data.is_object() && data.contains("error")) {
        if (reply.onError) reply.onError(data["error"]);
    } else if (reply.onComplete) {
        reply.onComplete(data.is_object() && data.contains("response") ? data["response"] : nlohmann::json());
    }
}

void APIConnection::customEvent(const std::string& name, nlohmann::json params) {
    debug(name);
    CustomEvent event(name, nlohmann::json::object(), std::move(params));
    events_.dispatchEvent(event);
}

void APIConnection::api(const std::string& method, nlohmann::json params, DataProvider::Complete onComplete,
                        DataProvider::Error onError) {
    // These two methods go to REST even when a channel exists; the others do so only without a
    // channel or with direct access switched on.
    const bool direct = method == "friends.get" || method == "wall.get" || !hasChannel() || directApiAccess_;
    if (direct) {
        if (rest_) rest_->request(method, {std::move(params), std::move(onComplete), std::move(onError)});
        return;
    }
    const int64_t id = nextCallId_++;
    // Registered before sending, so that an answer arriving during the send finds its callbacks.
    pending_[id] = {std::move(onComplete), std::move(onError)};
    send("api", nlohmann::json::array({id, method, std::move(params)}));
}

// The arguments are flattened behind the name: "resize" with [800, 600] is sent as ["resize", 800,
// 600]. Arguments that are not an array are left out.
void APIConnection::callMethod(const std::string& name, nlohmann::json args) {
    nlohmann::json message = nlohmann::json::array({name});
    if (args.is_array())
        for (auto& a : args) message.push_back(std::move(a));
    send("callMethod", std::move(message));
}

void APIConnection::navigateToURL(const std::string& url, const std::string& window) {
    callMethod("navigateToURL", nlohmann::json::array({url, window}));
}

// Null and empty strings are skipped; strings go as they are, other values as JSON text. Since it
// uses send, lines written before the handshake are queued.
void APIConnection::debug(const nlohmann::json& value) {
    const std::string text = JsonValue::toText(value);
    if (text.empty() && (value.is_null() || value.is_string())) return;
    send("debug", nlohmann::json::array({value.is_string() ? text : value.dump()}));
}

}  // namespace nestora
