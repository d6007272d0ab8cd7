/*
 * Holds outgoing calls until a handshake over local channels is complete, then sends them.
 * setConnection stores the name and makes a first attempt, which binds the receiving name and then
 * waits on the timer; a tick that finds the proxy still silent nudges it. The proxy's answer
 * arrives in onProxyCall and leads to establishConnection, which announces CONNECTED and empties
 * the pool through call. The static wrappers reach the same lazily made instance, so calls may be
 * made before setConnection as well as after it.
 */
#include "game/net/socialapi/Networks/ok/ForticomAPI.h"

#include "game/figures/JsonValue.h"
#include "game/net/socialapi/Networks/ok/ApiCallbackEvent.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

// A function-local static is built on first use, so the slot is ready however the static objects
// of other files are ordered.
std::unique_ptr<ForticomAPI>& slot() {
    static std::unique_ptr<ForticomAPI> bridge;
    return bridge;
}

LocalChannelFactory& installedFactory() {
    static LocalChannelFactory factory;
    return factory;
}

std::string argText(const nlohmann::json& args, size_t index) {
    return args.is_array() && index < args.size() ? JsonValue::toText(args[index]) : std::string();
}

}  // namespace

ForticomAPI::ForticomAPI() : factory_(installedFactory()) {
    tick_ = timer_.onTick([this] { attempt(true); });
}

ForticomAPI& ForticomAPI::instance() {
    auto& bridge = slot();
    if (!bridge) bridge.reset(new ForticomAPI());
    return *bridge;
}

void ForticomAPI::setChannelFactory(LocalChannelFactory factory) {
    // Kept for a bridge made later; one that already exists takes the factory below and goes on
    // using the channel it has.
    installedFactory() = factory;
    if (slot()) slot()->factory_ = std::move(factory);
}

void ForticomAPI::setConnection(const std::string& name) {
    auto& bridge = instance();
    bridge.name_ = name;
    bridge.attempt(false);
}

void ForticomAPI::attempt(bool byTimer) {
    if (!factory_ || name_.empty() || connected_) return;
    if (!connectedSelf_) {
        // The channel outlives a failed bind, so the domains and the status handler are set once
        // and later attempts only repeat listen.
        if (!channel_) {
            channel_ = factory_();
            if (!channel_) return;
            channel_->allowDomains(CONTAINER_DOMAINS);
            channel_->setStatusHandler([this](const std::string& level) {
                if (level != "status") events_.dispatchEventWith(SEND_ERROR);
            });
        }
        connectedSelf_ = channel_->listen(
            receivingName(),
            [this](const std::string& method, const nlohmann::json& args) { onProxyCall(method, args); });
        if (!connectedSelf_) {
            // Another instance of the game holds the name: ask it to let go, then try again.
            sendOnFreshChannel(receivingName(), "closeConnection");
            timer_.start();
            return;
        }
    }
    // A first attempt that binds gives the proxy one timer period, 200 ms, to answer; a tick that
    // still finds no connection sends makeReconnect.
    if (byTimer) {
        timer_.reset();
        sendOnFreshChannel(proxyName(), "makeReconnect");
    } else {
        timer_.start();
    }
}

void ForticomAPI::sendOnFreshChannel(const std::string& to, const std::string& method) {
    auto fresh = factory_ ? factory_() : nullptr;
    if (fresh) fresh->send(to, method);
}

void ForticomAPI::onProxyCall(const std::string& method, const nlohmann::json& args) {
    if (method == "establishConnection") {
        establishConnection();
    } else if (method == "apiCallBack") {
        ApiCallbackEvent event(ApiCallbackEvent::CALL_BACK, argText(args, 0), argText(args, 1),
                               argText(args, 2));
        events_.dispatchEvent(event);
    } else if (method == "closeConnection") {
        // Another instance wants the name: this one keeps sending, it only stops receiving.
        if (channel_) channel_->close();
        connectedSelf_ = false;
    }
}

void ForticomAPI::establishConnection() {
    timer_.reset();
    // A repeated answer stops here, so CONNECTED is announced once and the pool is emptied once.
    if (connected_) return;
    // Set before the pool is emptied, because call would otherwise put each item straight back
    // into it.
    connected_ = true;
    events_.dispatchEventWith(CONNECTED);
    auto waiting = std::move(pool_);
    pool_.clear();
    for (auto& item : waiting) call(item.method, std::move(item.args));
}

void ForticomAPI::call(const std::string& method, nlohmann::json args) {
    // Arguments travel as a list; a null or an object is replaced by an empty one.
    if (!args.is_array()) args = nlohmann::json::array();
    if (connected_ && channel_) {
        channel_->send(proxyName(), method, args);
        return;
    }
    pool_.push_back({method, std::move(args)});
}

void ForticomAPI::showPermissions(const std::vector<std::string>& names) {
    // The names travel as one argument of JSON text: {"SET_STATUS"} becomes the string
    // ["SET_STATUS"], not a nested list.
    instance().call("showPermissions", nlohmann::json::array({nlohmann::json(names).dump()}));
}

void ForticomAPI::showInvite(const nlohmann::json& text, const nlohmann::json& params,
                             const nlohmann::json& ids) {
    instance().call("showInvite", nlohmann::json::array({text, params, ids}));
}

void ForticomAPI::showNotification(const nlohmann::json& text, const nlohmann::json& params,
                                   const nlohmann::json& ids) {
    instance().call("showNotification", nlohmann::json::array({text, params, ids}));
}

void ForticomAPI::showConfirmation(const std::string& method, const std::string& text,
                                   const std::string& sig) {
    instance().call("showConfirmation", nlohmann::json::array({method, text, sig}));
}

void ForticomAPI::setWindowSize(int width, int height) {
    instance().call("setWindowSize", nlohmann::json::array({std::to_string(width), std::to_string(height)}));
}

void ForticomAPI::send(const std::string& method, const nlohmann::json& args) {
    instance().call(method, args);
}

vexel::Subscription ForticomAPI::addEventListener(const std::string& type,
                                                  std::function<void(const GameEvent&)> listener) {
    return instance().events_.addEventListener(type, std::move(listener));
}

void ForticomAPI::resetForTests() {
    slot().reset();
    // Cleared as well, so that the next instance() starts with no factory and pools its calls.
    installedFactory() = nullptr;
}

namespace {
const vexel::TestReset resetsForticomAPI{vexel::ResetStage::Services, &ForticomAPI::resetForTests};
}  // namespace

}  // namespace nestora
