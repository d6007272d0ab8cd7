/*
 * Exchanges the player's progress with the mob server and settles which copy counts. auth() stores
 * the callback and the game-service id, then sends the local progress; the answer passes through
 * onReply() to onSync(), which takes over the server's record, offers a choice, keeps the device's
 * progress or starts afresh. Requests are built and signed in send(). Much of the work on the
 * profile goes through hooks(), which can be replaced. The callback and the id are shared static
 * state, so later commands use the id that the last auth() stored.
 */
#include "game/net/mobserver/ConnectMobServer.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "game/figures/JsonValue.h"
#include "game/figures/LocalPlayer.h"
#include "game/figures/User.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/figures/Userlevels.h"
#include "game/managers/APN.h"
#include "game/managers/QuestManager.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/net/PreLoaderConnect.h"
#include "game/net/ServerLoader.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameUtils.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/JsonText.h"
#include "protocol/WireCodec.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

std::string jsonText(const nlohmann::json& value) {
    return protocol::writeJson(value, protocol::JsonCharset::Raw);
}

// Accepts the number 1, the string "1" and true; "01" and "true" as strings do not count.
bool isOne(const nlohmann::json& value) {
    if (value.is_number()) return value.get<double>() == 1;
    if (value.is_string()) return value.get<std::string>() == "1";
    return value.is_boolean() && value.get<bool>();
}

// The server's progress counts only if "server_prog" holds a non-empty array "l". With
// {"server_prog": {"l": []}} the server is treated as having none.
bool serverProgressCounts(const nlohmann::json& sync) {
    auto prog = sync.find("server_prog");
    if (prog == sync.end() || !prog->is_object()) return false;
    auto levels = prog->find("l");
    return levels != prog->end() && levels->is_array() && !levels->empty();
}

// Lives lie within 0..cap and coins are never negative. A record the mob server hands back is a
// peer's: what lies outside is logged and cut.
int32_t boundedProgressValue(const char* key, int32_t value, int32_t low, int32_t high) {
    // With a range of 0 to 5, a value of 9 becomes 5 and -3 becomes 0. std::clamp needs low <=
    // high.
    if (value >= low && value <= high) return value;
    Log::add("[ConnectMobServer] server progress " + std::string(key) + " out of range:", value);
    return std::clamp(value, low, high);
}

// Writes a server progress record into the profile. The stores judge the values; what is
// absent is left as it stands.
void applyToProfile(const nlohmann::json& progress) {
    // Both checks come before the first write, so a refused record leaves the profile untouched.
    // On the way from onSync() the exception ends in onReply(), which reports false.
    if (!progress.is_object()) throw std::runtime_error("server progress is not a record");
    if (!Config::iam) throw std::runtime_error("no current player");
    nlohmann::json boosters = nlohmann::json::array();
    if (auto b = progress.find("b"); b != progress.end() && b->is_object()) {
        // The server's map is turned into the list form the store takes: {"3": 2} becomes
        // [{"booster_id": "3", "count": 2}], with the id still a string.
        for (const auto& [id, count] : b->items()) boosters.push_back({{"booster_id", id}, {"count", count}});
    }
    nlohmann::json amulets = nlohmann::json::array();
    if (auto a = progress.find("a"); a != progress.end() && a->is_object()) {
        for (const auto& [id, owned] : a->items()) amulets.push_back({{"amulete_id", id}});
    }
    User& user = *Config::iam;
    // The cap must be settled before the lives, which are cut to it. For max_lf 8 and lf 7 and an
    // old cap of 5, the reverse order would cut the lives to 5.
    if (progress.contains("max_lf")) {
        // A cap outside 1..12 is damage (as in the stored record): the current one stays.
        const int32_t cap = JsonValue::toInt(progress["max_lf"], user.max_life);
        if (cap >= 1 && cap <= Config::MAX_LIFE_AMULET)
            user.max_life = cap;
        else
            Log::add("[ConnectMobServer] server progress max_lf refused:", cap);
    }
    if (progress.contains("lf"))
        user.setLife(boundedProgressValue("lf", JsonValue::toInt(progress["lf"]), 0, user.max_life));
    if (progress.contains("lf_tm")) user.life_time = JsonValue::toInt(progress["lf_tm"]);
    if (progress.contains("c"))
        user.setMoney(boundedProgressValue("c", JsonValue::toInt(progress["c"]), 0, INT32_MAX));
    if (progress.contains("ts")) Userlevels::total_stars = JsonValue::toInt(progress["ts"]);
    // Levels, boosters and amulets are handed over as whole lists, and a missing key gives its
    // store an empty list. Only the single values above are skipped when absent.
    Userlevels::setLevels(progress.value("l", nlohmann::json::array()));
    Userlevels::setUsersLevel();
    UserBoosters::setList(boosters);
    UserAmuletes::setList(amulets);
}

void startAfresh() {
    // The clearing comes first, so the player is rebuilt from what the stores hold afterwards.
    SharedManager::clearGCData();
    rebuildPlayerFromLocalStores();
}

// The default hooks look up their data at the time of the call, so a player or id that changes
// later is seen. openChoiceDialog is not set here, and onSync() handles its absence.
ConnectMobServer::Hooks profileHooks() {
    ConnectMobServer::Hooks h;
    h.collectUserData = [] { return Connection::collectUserData(); };
    h.hasLocalLevels = [] { return !Userlevels::list().empty(); };
    h.applyServerProgress = applyToProfile;
    h.startAfresh = startAfresh;
    h.setFirstConnect = [] {
        if (Config::iam) Config::iam->setFirstConnect();
    };
    h.isInternet = [] { return GameUtils::isInternet(); };
    h.gcID = [] { return QuestManager::instance().gcID; };
    h.sendPushToken = [](const std::string& token) { APN::sendPushToken(token); };
    return h;
}

}  // namespace

ConnectMobServer::Hooks& ConnectMobServer::hooks() {
    static Hooks h = profileHooks();
    return h;
}

void ConnectMobServer::callBack(bool synchronised) {
    // The callback stays stored after the call, until the next auth() or resetForTests() replaces
    // it.
    if (_callback) _callback(synchronised);
}

nlohmann::json ConnectMobServer::deviceFields() {
    // "gcid" is present in either case: JSON null stands for a player without a game-service id.
    return {{"gcid", _gcID ? nlohmann::json(*_gcID) : nlohmann::json()},
            {"udid", DeviceInfo::instance().getOpenUDID()}};
}

nlohmann::json ConnectMobServer::progressFields() {
    nlohmann::json fields = deviceFields();
    const nlohmann::json progress =
        hooks().collectUserData ? hooks().collectUserData() : nlohmann::json::object();
    // The progress travels as a string holding JSON text and not as a nested object, so a reader
    // has to parse it a second time.
    fields["loc_data"] = jsonText(progress);
    return fields;
}

void ConnectMobServer::send(const std::string& command, nlohmann::json fields, bool handleReply,
                            SignedBy signer) {
    // The desktop build stands in for an iOS device; the international edition is not built.
    fields["pl"] = (Config::isWeb || Config::PLATFORM.empty()) ? std::string("ios") : Config::PLATFORM;
    fields["isint"] = 0;
    fields["act"] = command;
    // The device's record answers only to its device key: every request carries it and is
    // signed with it (the log masks both).
    if (signer == SignedBy::LoginKey) {
        // It speaks for the player: signed with the key the player's login handed out.
        fields["sig"] = WireCodec::calcRequestSig(fields, KroSocApi::auth_key);
    } else if (const std::string key = DeviceInfo::instance().deviceKey(); !key.empty()) {
        fields["device_key"] = key;
        fields["sig"] = WireCodec::calcRequestSig(fields, key);
    }
    Log::add("[" + command + " mob_server] ::", jsonText(fields));
    // The whole record goes out as one encoded form field, "data".
    const nlohmann::json params = {{"data", WireCodec::encodeRecord(fields)}};
    const auto& page = ServerLoader::addresses().mobServer;
    ServerLoader::Callback reply;
    // Without handling, the callback stays empty and ServerLoader drops the reply text after
    // logging it.
    if (handleReply) reply = [](const std::string& text) { onReply(text); };
    // Queueing is allowed here, yet ServerLoader::create() compares the url with this same mob
    // server page and sends the request directly.
    ServerLoader::create(page ? page() : std::string(), std::move(reply), params, "post", true, command,
                         ServerLoader::TIME_BED_REQUEST);
}

void ConnectMobServer::auth(std::function<void(bool)> callback, bool quiet) {
    // The refusal goes to the argument alone, before _callback is touched, so a synchronisation
    // still under way keeps its own callback.
    if (Config::isIngame) {
        Log::add("not auth because you in ingame");
        if (callback) callback(false);
        return;
    }
    _callback = std::move(callback);
    const std::string id = hooks().gcID ? hooks().gcID() : std::string();
    // An empty id becomes nullopt, which deviceFields() sends as null.
    _gcID = id.empty() ? std::nullopt : std::optional<std::string>(id);
    // A player with a social network is not synchronised here: the outcome is false and nothing is
    // sent.
    if (KroSocApi::hasNetwork()) {
        callBack(false);
        return;
    }
    if (!quiet) PreLoaderConnect::init();
    if (Config::isWeb && hooks().sendPushToken) hooks().sendPushToken(APN::WEB_PUSH_TOKEN);
    Log::add("[SYNCH MOB SERVER] init", _gcID.value_or("null"));
    // A missing isInternet hook counts as offline.
    if (!(hooks().isInternet && hooks().isInternet())) {
        callBack(false);
        return;
    }
    // The request names the device by this id, so without it there is nothing to synchronise.
    if (DeviceInfo::instance().getOpenUDID().empty()) {
        callBack(false);
        return;
    }
    send(COMMAND_AUTH_MOB, progressFields());
}

// Sends the current progress outside a login. It sets no callback or id of its own: "gcid" is what
// the last auth() stored.
void ConnectMobServer::updateDataUser() {
    if (KroSocApi::hasNetwork() || !(hooks().isInternet && hooks().isInternet())) return;
    Log::add("[UPDATE GC DATA!!!!!!!!!!!!!!!]");
    send(COMMAND_UPDATE_DATA_USER, progressFields());
}

// Sends only the identifiers and no progress; the reply goes through onReply() like that of
// auth().
void ConnectMobServer::clearData() {
    send(CLEAR_GC_DATA, deviceFields());
}

void ConnectMobServer::migrationToSoc() {
    send(COMMAND_MIGRATION_TO_SOC, deviceFields());
}

void ConnectMobServer::sendNotification(const std::string& toUserIds, const std::string& message) {
    // Without a login's key the server could not tell the sender: nothing to send.
    if (!KroSocApi::hasNetwork() || KroSocApi::auth_key.empty()) return;
    send(SEND_NOTIFICATION,
         {{"message", Connection::encodeMessage(message)},
          {"user_id", KroSocApi::network_user_id},
          {"to_user_id", toUserIds},
          {"soc", KroSocApi::network}},
         true, SignedBy::LoginKey);
}

void ConnectMobServer::onReply(const std::string& text) {
    // "error" is the text ServerLoader hands over after its clock ran out, or for a refusal with
    // an empty body.
    if (text.empty() || text == "error") {
        callBack(false);
        return;
    }
    // With exceptions turned off, bad JSON gives a discarded value instead of throwing, and this
    // ends as a failed synchronisation.
    const nlohmann::json reply = nlohmann::json::parse(text, nullptr, false);
    if (reply.is_discarded()) {
        callBack(false);
        return;
    }
    // Valid JSON without a "gc_sync" entry is no synchronisation result: the function returns and
    // the callback is not called.
    if (!reply.is_object()) return;
    auto sync = reply.find("gc_sync");
    if (sync == reply.end()) return;
    try {
        // Anything but a record is damaged input; reading it as "nothing on the server" would
        // wipe the device's game-service store.
        if (!sync->is_object()) throw std::runtime_error("gc_sync is not a record");
        onSync(*sync);
    } catch (const std::exception& e) {
        Log::add("FAIL = gc_sync", e.what());
        callBack(false);
    }
}

// Levels on both sides lead to the choice dialog; levels only on the server are taken over, with
// true as the outcome. If the server has none, "use_local" or "set_user" keeps the device's
// progress, and without either the device starts afresh; both report false.
void ConnectMobServer::onSync(const nlohmann::json& sync) {
    const bool deviceCounts = hooks().hasLocalLevels && hooks().hasLocalLevels();
    if (serverProgressCounts(sync)) {
        if (auto soc = sync.find("soc_migration");
            soc != sync.end() && isOne(*soc) && hooks().setFirstConnect) {
            hooks().setFirstConnect();
        }
        const nlohmann::json& serverProgress = sync.at("server_prog");
        if (deviceCounts) {
            if (!hooks().openChoiceDialog) {
                // Nobody to ask: the device keeps its own progress rather than waiting for ever.
                Log::add("[SYNCH MOB SERVER] no progress choice to offer; the device keeps its progress");
                callBack(false);
                return;
            }
            // The outcome waits until the dialog calls its function. serverProgress refers into
            // the reply, which is gone once onReply() returns, so a dialog that stays open longer
            // needs its own copy.
            hooks().openChoiceDialog(serverProgress, [] { callBack(true); });
            Log::add("[SYNCH MOB SERVER] migration", sync.value("migration", nlohmann::json()).dump(),
                     "soc_migration", sync.value("soc_migration", nlohmann::json()).dump());
            return;
        }
        // Saved before the callback, so its receiver already sees the server's progress.
        saveGCData(serverProgress);
        callBack(true);
        return;
    }
    // Only the presence of the keys counts; their values are not read.
    if (sync.contains("use_local") || sync.contains("set_user")) {
        callBack(false);
        return;
    }
    // The restart comes before progressFields(), so the record sent describes the fresh player.
    // The reply is not handled, so it cannot set off another synchronisation.
    if (hooks().startAfresh) hooks().startAfresh();
    send(COMMAND_SEND_NEW_USER, progressFields(), false);
    callBack(false);
}

void ConnectMobServer::saveGCData(const nlohmann::json& serverProgress) {
    Log::add("[SYNCH MOB SERVER] WON", jsonText(serverProgress));
    // The profile is changed first and saved afterwards. If the record is refused with an
    // exception, nothing is saved and firstLoad keeps its value.
    if (hooks().applyServerProgress) hooks().applyServerProgress(serverProgress);
    Connection::saveAllLocalProgress();
    Config::firstLoad = false;
}

void ConnectMobServer::resetForTests() {
    _callback = nullptr;
    _gcID.reset();
    isMigrationToSoc = false;
    // Puts the default hooks back, which also removes a choice dialog that was installed.
    hooks() = profileHooks();
}

namespace {
const vexel::TestReset resetsConnectMobServer{vexel::ResetStage::Services, &ConnectMobServer::resetForTests};
}  // namespace

}  // namespace nestora
