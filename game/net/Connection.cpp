/*
 * Turns a command name and its JSON fields into a signed, encoded post request, and ends failed
 * exchanges. sendCommand picks the key, has WireCodec seal the record with the player's identity,
 * and hands the result and the callback to ServerLoader. The name it leaves in _lastCommand later
 * tells connectError whether a failure may settle the pending progress check.
 */
#include "game/net/Connection.h"

#include "protocol/JsonText.h"

#include <memory>

#include "game/figures/Timestamp.h"
#include "game/mobile/Config.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/RequestId.h"
#include "game/net/ServerLoader.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "protocol/JsonText.h"
#include "protocol/WireCodec.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::unique_ptr<EventHub>& hubSlot() {
    static std::unique_ptr<EventHub> hub;
    return hub;
}

EnvelopeIdentity currentIdentity() {
    EnvelopeIdentity identity;
    if (KroSocApi::hasNetwork()) identity.network = KroSocApi::network;
    identity.networkUserId = KroSocApi::network_user_id;
    identity.time = Connection::serverTime ? Connection::serverTime() : Timestamp::time();
    return identity;
}

// The key a command is signed with. A login proves the device: it carries the device key and
// is signed with it, so that a reinstall on the same machine gets the player's key again. Every
// other command is signed with the key the login handed out.
std::string signingKeyFor(const std::string& act, nlohmann::json& fields) {
    if (act == "auth") {
        const std::string deviceKey = DeviceInfo::instance().deviceKey();
        // Without a device key, "auth" falls through and is signed like the other commands.
        if (!deviceKey.empty()) {
            fields["device_key"] = deviceKey;
            return deviceKey;
        }
    }
    KroSocApi::restoreAuthKey();
    return KroSocApi::auth_key;
}

}  // namespace

EventHub& Connection::GLOBAL_DISPATCHER() {
    auto& hub = hubSlot();
    if (!hub) hub = std::make_unique<EventHub>();
    return *hub;
}

bool Connection::isQueuedCommand(std::string_view act) {
    return act != "updatemsg" && act != "check_synch";
}

void Connection::sendCommand(const std::string& act, ReplyCallback callback, nlohmann::json fields) {
    if (!Config::isOnline()) return;
    // An array or a text would throw on the keyed writes below, so anything but a record is
    // replaced by an empty one.
    if (!fields.is_object()) fields = nlohmann::json::object();
    // The id is a field of the command, so it is signed and stays the same on every resend;
    // the server applies a command once per player, device and id.
    if (isQueuedCommand(act)) {
        fields["rid"] = RequestId::next();
        if (!fields.contains("udid")) fields["udid"] = DeviceInfo::instance().getOpenUDID();
    }
    _lastCommand = act;
    // Must come before sealing: for "auth" it also writes device_key into the fields.
    const std::string key = signingKeyFor(act, fields);
    const SealedCommand sealed = WireCodec::sealCommand(act, fields, currentIdentity(), key);
    Log::add("[" + act + "] ::", loggableCommandText(sealed.jsonText));
    nlohmann::json params = {{"data", sealed.data}};
    if (sealed.levelRequest) params["additionalParams"] = {{"isLevelRequest", true}};
    const auto& index = ServerLoader::addresses().index;
    ServerLoader::create(index ? index() : std::string(), std::move(callback), params, "post", true, act);
}

std::string Connection::loggableCommandText(const std::string& jsonText) {
    if (jsonText.find("soc_token") == std::string::npos) return jsonText;
    // Parsing without exceptions gives a discarded value on bad text, which is no object, so the
    // fixed line is logged instead of the token.
    nlohmann::json command = nlohmann::json::parse(jsonText, nullptr, false);
    if (!command.is_object()) return "(a command with a network token)";
    const auto mask = [](nlohmann::json& record) {
        if (record.is_object() && record.contains("soc_token")) record["soc_token"] = "***";
    };
    mask(command);
    // Masks records one level down too: {"user":{"soc_token":"x"}} is logged with "***".
    for (auto& [name, value] : command.items()) mask(value);
    return protocol::writeJson(command, protocol::JsonCharset::Raw);
}

std::string Connection::calcRequestSig(const nlohmann::json& fields) {
    return WireCodec::calcRequestSig(fields, KroSocApi::auth_key);
}

std::string Connection::encodeMessage(std::string_view text) {
    return WireCodec::encodeMessage(text);
}

std::string Connection::decodeMessage(std::string_view text) {
    return WireCodec::decodeMessage(text);
}

void Connection::connectError(const std::string& text) {
    Log::add("[CONNECT_ERROR]:", text, _lastCommand);
    PreLoaderConnect::destroy();
    // Clears the callback through answerProgressCheck, so onCheckSynchReply, which tests it after
    // parseResponse, does not answer twice.
    if (_lastCommand == "check_synch" && _callbackSoc) answerProgressCheck(true);
}

void Connection::answerProgressCheck(bool sameProgress) {
    // The callback is taken out and the field cleared before the call, so a callback that starts a
    // new check does not lose it. The explicit nullptr is needed because a moved-from
    // std::function has an unspecified state.
    auto pending = std::move(_callbackSoc);
    _callbackSoc = nullptr;
    if (pending) pending(sameProgress);
}

void Connection::resetForTests() {
    // Destroys the old hub, so a reference from GLOBAL_DISPATCHER must not be kept across a reset.
    hubSlot() = std::make_unique<EventHub>();
    _lastCommand.clear();
    _callbackSoc = nullptr;
    pendingCheck_ = 0;
    _isMigration = 0;
    serverTime = nullptr;
}

namespace {
const vexel::TestReset resetsConnection{vexel::ResetStage::Services, &Connection::resetForTests};
}  // namespace

}  // namespace nestora
