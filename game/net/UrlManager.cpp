/*
 * Keeps the client's server addresses in one shared state: built-in tables derived from a single
 * host, which a downloaded list may replace. init() starts a time limit and a request, and
 * whichever ends first calls finish(), which drops both and announces the end once. The getters
 * walk the current tables and give an empty string where an entry is missing. setServerUrl()
 * rebuilds the tables, so it belongs before init(): later it would discard an applied list, and
 * the request would already have gone to the old host.
 */
#include "game/net/UrlManager.h"

#include "game/events/GlobalEventDispatcher.h"
#include "game/mobile/Config.h"
#include "game/net/socialapi/NetworkEvent.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "vexel/codec/Json.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

using nlohmann::json;

namespace {

struct State {
    std::string host = UrlManager::DEFAULT_HOST;
    json domain, domainMobServer, cdn, mailList, cdnScriptAsset;
    std::string listAddress;
    bool finished = false;
    bool started = false;
    vexel::Subscription request;
    std::unique_ptr<vexel::Timer> limit;
    vexel::Subscription limitDone;
};

// Declared ahead because state() needs it for its first value.
void buildTables(State& s);

State& state() {
    static State s = [] {
        // The tables are filled through a parameter. Calling state() from buildTables() here would
        // enter the static's own initialisation again, which is undefined.
        State fresh;
        buildTables(fresh);
        return fresh;
    }();
    return s;
}

void buildTables(State& s) {
    const std::string game = s.host + "/nestora_mobile";
    const std::string mob = s.host + "/nestora_mob_server";
    // The entries carry no scheme: host "h:80" gives "h:80/nestora_mobile". The doubled braces
    // matter, since a single pair of strings in one brace level would become a JSON array and not
    // an object.
    s.domain = {{"prod", {{"okm", game}, {"vkm", game}, {"mmm", game}, {"fbm", game}, {"default", game}}},
                {"dev", {{"default", game}}}};
    s.domainMobServer = {{"dev", mob}, {"prod", mob}};
    // Unlike its neighbours this is a plain string and not a table, and cdn() reads it as such.
    s.cdn = s.host + "/nestora-ok";
    s.cdnScriptAsset = {{"dev", s.host + "/nestora_mobile/update/"},
                        {"prod", s.host + "/assets/mobile_assets/"}};
    s.mailList = {
        {"ios", {{"ru", "ios-support@nestora.game"}, {"default", "ios-support@nestora.game"}}},
        {"android", {{"ru", "android-support@nestora.game"}, {"default", "android-support@nestora.game"}}},
        {"unknown", {{"ru", "test-support@nestora.game"}, {"default", "test-support@nestora.game"}}}};
    // The list is fetched from the built-in mob server, never from one a list named.
    s.listAddress = "http://" + mob + "/urlList.json";
}

// A table entry as text; a table the list replaced may lack it.
std::string textAt(const json& table, std::initializer_list<const char*> path) {
    const json* node = &table;
    for (const char* key : path) {
        // The check comes before the lookup because operator[] on a const JSON object is undefined
        // for a missing key.
        if (!node->is_object() || !node->contains(key)) return {};
        node = &(*node)[key];
    }
    return node->is_string() ? node->get<std::string>() : std::string();
}

const char* buildKey() {
    return Config::IS_PROD ? "prod" : "dev";
}

void finish() {
    // The request and the limit are dropped even on a repeated call. finished is set before the
    // event goes out, so a listener that asks isFinished() gets true and a nested finish() does
    // not announce again.
    State& s = state();
    s.request.reset();
    s.limitDone.reset();
    s.limit.reset();
    if (s.finished) return;
    s.finished = true;
    GlobalEventDispatcher::instance().dispatchEventWith(NetworkEvent::URL_MANAGER_FINISHED);
}

}  // namespace

void UrlManager::setServerUrl(const std::string& url) {
    std::string host = url;
    if (auto scheme = host.find("://"); scheme != std::string::npos) host = host.substr(scheme + 3);
    if (auto slash = host.find('/'); slash != std::string::npos) host = host.substr(0, slash);
    state().host = host.empty() ? std::string(DEFAULT_HOST) : host;
    buildTables(state());
}

const std::string& UrlManager::host() {
    return state().host;
}

void UrlManager::init() {
    State& s = state();
    // started stays set after a failure too, so the list is requested once until resetForTests().
    if (s.started) return;
    s.started = true;
    Log::add("[init url manadger]");
    // The limit is a number of one-second ticks: a setting of 5 would give 5 seconds.
    s.limit = std::make_unique<vexel::Timer>(1000, static_cast<int32_t>(Config::TIME_LOAD_URL));
    s.limitDone = s.limit->onComplete([] {
        // From here on a late reply is not heard: finish() drops the request.
        Log::add("Url mamager failed download url list. TIMER");
        finish();
    });
    s.limit->start();
    auto request = vexel::HttpRequest::get(s.listAddress);
    request.timeoutMs = 0;  // the limit above governs
    // Caps the reply at 1048576 bytes (1 MiB).
    request.maxBodyBytes = 1 << 20;
    s.request = vexel::httpClient().send(std::move(request), [](const vexel::HttpResponse& reply) {
        // The list is applied before finish(), so listeners of the event already read the new
        // tables. A failed download also finishes, and the built-in tables remain.
        if (reply.succeeded()) {
            applyList(reply.text());
        } else {
            std::string error =
                reply.transportOk() ? "HTTP status " + std::to_string(reply.status) : reply.errorMessage;
            Log::add("Url mamager failed download url list. Error: " + error);
        }
        finish();
    });
}

void UrlManager::applyList(const std::string& text) {
    // A '<' is taken as the sign of an HTML page served in place of the list. The test covers the
    // whole text, so a JSON list with that character inside a value is refused too.
    if (text.find('<') != std::string::npos) {
        Log::add("[UrlManadger brd str]");
        return;
    }
    auto parsed = vexel::parseJson(text);
    if (!parsed || !parsed->is_object()) {
        Log::add("[error parese data {UrlManadger 135}]");
        return;
    }
    State& s = state();
    // Each known key replaces its whole table without merging. A list with {"domain": {"prod":
    // {"okm": "x"}}} leaves no "default" entry, so domain() is then empty for a player without a
    // network. Value types are not checked here but in the getters; unknown keys are ignored.
    for (const auto& [key, value] : parsed->items()) {
        if (key == "domain")
            s.domain = value;
        else if (key == "domainMobServer")
            s.domainMobServer = value;
        else if (key == "cdn")
            s.cdn = value;
        else if (key == "mailList")
            s.mailList = value;
        else if (key == "cdn_script_asset")
            s.cdnScriptAsset = value;
    }
}

bool UrlManager::isFinished() {
    return state().finished;
}

// Outside production the network plays no part. In production only an empty code falls back to
// "default"; a code the table lacks gives an empty string.
std::string UrlManager::domain() {
    if (!Config::IS_PROD) return textAt(state().domain, {"dev", "default"});
    std::string network = networkCode ? networkCode() : std::string();
    return textAt(state().domain, {"prod", network.empty() ? "default" : network.c_str()});
}

std::string UrlManager::domainMobServer() {
    return textAt(state().domainMobServer, {buildKey()});
}
std::string UrlManager::cdn_assets() {
    return textAt(state().cdnScriptAsset, {buildKey()});
}
std::string UrlManager::cdn() {
    return state().cdn.is_string() ? state().cdn.get<std::string>() : std::string();
}

// With the built-in table, platform "ios" and language "fr" find no entry and fall back to the
// "default" address of "ios". A platform the table lacks gives an empty string.
std::string UrlManager::supportMail() {
    const std::string& platform = DeviceInfo::instance().platformType();
    std::string language = languageCode ? languageCode() : std::string();
    std::string mail =
        language.empty() ? std::string() : textAt(state().mailList, {platform.c_str(), language.c_str()});
    return mail.empty() ? textAt(state().mailList, {platform.c_str(), "default"}) : mail;
}

std::string UrlManager::appInStore() {
    if (Config::isIOS) {
        std::string language = VersionGame::INTERNATIONAL ? "en" : "ru";
        return "http://itunes.apple.com/" + language + "/app/nestora/id" + Config::appId() + "?mt=8";
    }
    return "http://play.google.com/store/apps/details?id=" + Config::appBundleId();
}

std::string UrlManager::urlListAddress() {
    return state().listAddress;
}

// Returns a copy, so changing it leaves the state alone; an unknown key gives JSON null.
json UrlManager::table(const std::string& key) {
    State& s = state();
    if (key == "domain") return s.domain;
    if (key == "domainMobServer") return s.domainMobServer;
    if (key == "cdn") return s.cdn;
    if (key == "mailList") return s.mailList;
    if (key == "cdn_script_asset") return s.cdnScriptAsset;
    return nullptr;
}

void UrlManager::resetForTests() {
    // The host is copied out because the next steps overwrite the state, and it is the one setting
    // that survives. The request is dropped first, so a late reply cannot write into the fresh
    // state.
    std::string host = state().host;
    state().request.reset();
    state() = State{};
    state().host = host;
    buildTables(state());
    networkCode = nullptr;
    languageCode = nullptr;
}

namespace {
const vexel::TestReset resetsUrlManager{vexel::ResetStage::Services, &UrlManager::resetForTests};
}  // namespace

}  // namespace nestora
