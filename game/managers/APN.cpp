/*
 * Connects the platform's push service to the token page. subscribe installs handlers and starts
 * registration; a token then goes through sendPushToken, which stores it in curToken, ends the
 * start-up wait and calls upload. upload either sends the signed fields by HTTP or marks the token
 * as held, to be tried again by sendHeldToken after a login. The wait state at file level ensures
 * that a subscriber's callback runs once, whether the token or the timer comes first.
 */
#include "game/managers/APN.h"

#include <ctime>

#include "game/mobile/Config.h"
#include "game/net/IpManager.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/CorvaCoreMobile.h"
#include "game/utils/LangData.h"
#include "game/utils/Log.h"
#include "game/utils/SharedManager.h"
#include "protocol/WireCodec.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {

// Filled only while a subscribe is being waited for; finishWait empties it, so a token and a timer
// tick that both arrive run it once.
std::function<void()> pendingDone;
// Decided anew by each upload, so an upload that goes out also clears an earlier hold.
bool tokenHeld = false;
std::unique_ptr<vexel::Timer> waitTimer;
vexel::Subscription waitTick;

bool isAndroidRuntime() {
    return vexel::Lifecycle::instance().device().manufacturer.find("Android") != std::string::npos;
}

}  // namespace

std::optional<std::string> APN::curToken;

// Returned by reference so that the platform's service can be installed or cleared through it; the
// pointer is empty until then.
std::shared_ptr<IPushService>& APN::service() {
    static std::shared_ptr<IPushService> s;
    return s;
}

void APN::finishWait() {
    // Stopped, not dropped: this may run inside the timer's own tick.
    if (waitTimer) waitTimer->stop();
    // The callback is taken out and the slot cleared before it runs, so a callback that subscribes
    // again does not have its new entry wiped.
    auto done = std::move(pendingDone);
    pendingDone = nullptr;
    if (done) done();
}

void APN::subscribe(std::function<void()> onDone) {
    // Stored before the service is called, so that a token delivered during registration already
    // finds the callback to finish.
    pendingDone = std::move(onDone);
    auto push = service();
    PushHandlers handlers;
    handlers.onToken = [](const std::string& token) { sendPushToken(token); };
    if (push && isAndroidRuntime()) {
        Log::add("APN Android init");
        // A refusal is only logged; the wait then ends through the timer below.
        handlers.onRefused = [] { Log::add("APN permission refused"); };
        handlers.onNotification = [](const nlohmann::json& fields) {
            Log::add("APN started from notification", fields.dump());
        };
        push->setHandlers(std::move(handlers));
        push->registerWithSender(SENDER_ID);
    } else if (push && push->supportedStyles() > 0) {
        Log::add("APN iOS subscribe");
        handlers.onNotification = [](const nlohmann::json& fields) {
            for (auto it = fields.begin(); it != fields.end(); ++it)
                Log::add("APN notification", it.key(), it->dump());
        };
        handlers.onStatus = [](const std::string& level, const std::string& code) {
            Log::add("APN status", level, code);
        };
        push->setHandlers(std::move(handlers));
        push->subscribeStyles();
    } else {
        Log::add("APN unsupported");
        finishWait();
        return;
    }
    // Checked after registration, so the handlers stay installed and a token that arrives later is
    // still uploaded, although nobody waits for it.
    if (!CorvaCoreMobile::instance().checkInternetConnect()) {
        Log::add("APN not started, NET = false");
        finishWait();
        return;
    }
    // Bounds the wait at 3000 ms with a single tick. If the token came first, the tick finds no
    // pending callback and does nothing.
    waitTimer = std::make_unique<vexel::Timer>(WAIT_MS, 1);
    waitTick = waitTimer->onTick([] { finishWait(); });
    waitTimer->start();
}

// Breaks the same instant down as local and as UTC time, then lets mktime read both as local, so
// their difference is the offset. At UTC+2, noon UTC gives 12:00 minus 14:00, which is -7200
// seconds and returns -120.
int32_t APN::timeZoneOffsetMinutes() {
    const std::time_t now = static_cast<std::time_t>(vexel::clock().epochMs() / 1000);
    std::tm local{};
    std::tm utc{};
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
    // gmtime_r leaves the daylight flag at 0; without the copy, mktime would shift the UTC side by
    // the daylight hour in summer and skew the result.
    utc.tm_isdst = local.tm_isdst;
    return static_cast<int32_t>(std::difftime(std::mktime(&utc), std::mktime(&local)) / 60);
}

// Every value has to be a string, because upload reads each one with get<std::string>, which
// throws on a number; hence the conversions of the time zone and level. The signature is
// calculated over the fields before "sig" is added, so it does not cover itself.
nlohmann::ordered_json APN::uploadFields(const std::optional<std::string>& token) {
    const SocApiUser& me = KroSocApi::iam;
    nlohmann::ordered_json fields{{"isint", VersionGame::INTERNATIONAL ? "1" : "0"},
                                  {"token", token.value_or("")},
                                  {"tz", std::to_string(timeZoneOffsetMinutes())},
                                  {"soc", KroSocApi::network},
                                  {"uid", KroSocApi::network_user_id},
                                  {"name", me.first_name},
                                  {"sex", me.sex},
                                  {"bd", me.bdate},
                                  {"l", std::to_string(me.level)},
                                  {"pl", Config::PLATFORM}};
    // The token page stores a token only for the player who signs it.
    if (!KroSocApi::auth_key.empty())
        fields["sig"] = WireCodec::calcRequestSig(nlohmann::json(fields), KroSocApi::auth_key);
    return fields;
}

// curToken is set first, so the callback run by finishWait already sees the new token.
void APN::sendPushToken(const std::optional<std::string>& token) {
    curToken = token;
    if (pendingDone) finishWait();
    upload(token);
}

// Sends the latest token, not necessarily the one first held. If signing is still impossible,
// upload simply holds it again.
void APN::sendHeldToken() {
    if (tokenHeld) upload(curToken);
}

void APN::sendTokenAfterLogin() {
    // A start with a network never signs in to the mob server, which registers the placeholder
    // otherwise: without it the token page would only hear of no token at all.
    if (!curToken && Config::isWeb)
        sendPushToken(WEB_PUSH_TOKEN);
    else
        sendPushToken(curToken);
}

void APN::upload(const std::optional<std::string>& token) {
    // A returning player's key is kept from an earlier login.
    KroSocApi::restoreAuthKey();
    // The token page refuses a token its network player did not sign; it waits for a login.
    const bool canSign = KroSocApi::hasNetwork() && !KroSocApi::auth_key.empty();
    // Only a real token is held. An absent or empty one goes on to the page even without a key,
    // then without a signature.
    tokenHeld = token && !token->empty() && !canSign;
    if (tokenHeld) {
        Log::add("APN token held until a login hands out the player's key");
        return;
    }
    std::vector<vexel::HttpField> query;
    const auto fields = uploadFields(token);
    for (auto it = fields.begin(); it != fields.end(); ++it)
        query.emplace_back(it.key(), it->get<std::string>());
    auto request = vexel::HttpRequest::get(IpManager::urlTokenSave(), std::move(query));
    vexel::httpClient()
        .send(std::move(request),
              [token](const vexel::HttpResponse& response) {
                  // Three outcomes: no usable transport, the exact answer "ok", or any other text
                  // as the page's error. Only "ok" writes "pushtoken", so that setting keeps the
                  // last token the page accepted.
                  if (!response.transportOk()) {
                      Log::add("APN token error:", std::string(vexel::httpErrorName(response.error)) + " " +
                                                       response.errorMessage);
                  } else if (response.text() == "ok") {
                      SharedManager::setSettingOfflineData("pushtoken", token.value_or(""));
                      Log::add("APN sent and saved");
                  } else {
                      Log::add("APN token error:", response.text());
                  }
              })
        .release();
}

void APN::sendLocalPush(const std::string& text, int64_t seconds) {
    if (Config::PLATFORM != "ios" && Config::PLATFORM != "android") return;
    if (!service()) return;
    // The service expects an absolute time in whole seconds: at 1,000,500 ms on the clock, a delay
    // of 60 gives 1060.
    service()->scheduleLocal(text, vexel::clock().epochMs() / 1000 + seconds, LangData::get("NAME_GAME"));
}

void APN::resetForTests() {
    pendingDone = nullptr;
    tokenHeld = false;
    waitTick.reset();
    waitTimer.reset();
    curToken.reset();
    service().reset();
}

namespace {
const vexel::TestReset resetsAPN{vexel::ResetStage::Services, &APN::resetForTests};
}  // namespace

}  // namespace nestora
