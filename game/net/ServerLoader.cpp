/*
 * Takes one HTTP form request from its parameters to a single outcome. create() either places a
 * command in the resend queue or builds a loader, puts it in the live set and starts its clock and
 * first send. Replies end in onResponse, failed sends in onFailure, which may pause and send
 * again, and the end of the clock in onTimeOut. These paths meet in finish(), which sets finished_
 * and takes the loader out of the set. Timers and the HTTP client hold weak pointers, so between
 * events the live set is what keeps a loader alive.
 */
#include "game/net/ServerLoader.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <set>

#include "game/events/EngineEvents.h"
#include "game/mobile/Config.h"
#include "game/net/BadRequest.h"
#include "game/net/Connection.h"
#include "game/net/IpManager.h"
#include "game/utils/Log.h"
#include "protocol/JsonText.h"
#include "protocol/NumberText.h"
#include "protocol/WireCodec.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/RealTimeout.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {

const std::string kAdditionalParams = "additionalParams";
const std::string kDebugQuery = "?XDEBUG_SESSION_START=netbeans-xdebug";

std::set<std::shared_ptr<ServerLoader>>& live() {
    static std::set<std::shared_ptr<ServerLoader>> loaders;
    return loaders;
}

// These commands go out directly even when the caller allows queueing.
bool neverQueued(const std::string& command) {
    return command == "updatemsg" || command == "auth_mob" || command == "check_synch";
}

// A string goes out as it is, without JSON quotes; other values become their JSON text, so the
// number 5 is sent as 5 and an object as its whole JSON.
std::string fieldText(const nlohmann::json& value) {
    return value.is_string() ? value.get<std::string>()
                             : protocol::writeJson(value, protocol::JsonCharset::Raw);
}

// Only "get", in any letter case, selects GET; every other text, the empty one included, means
// POST. The unsigned char parameter matters because std::tolower is undefined for negative char
// values.
bool isPost(std::string method) {
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return method != "get";
}

// The marker is looked for in both forms because the server may send it plain or encoded. An empty
// decoded text also asks for a resend.
bool resendMarker(const std::string& raw, const std::string& decoded) {
    for (const std::string& text : {raw, decoded}) {
        if (text == "errror" || text == ServerLoader::XYNTA) return true;
    }
    return decoded.empty();
}

// A refusal the server gives again to the same body (a malformed or forbidden request, a body
// too large): resending it changes nothing. Transport failures, 408, 429 and the server's own
// trouble (5xx) are worth another try.
bool permanentRefusal(const vexel::HttpResponse& response) {
    return response.transportOk() && response.status >= 400 && response.status < 500 &&
           response.status != 408 && response.status != 429;
}

ServerLoader::Addresses defaultAddresses() {
    return {[] { return IpManager::getIndex(); }, [] { return IpManager::getPhpIpServerMob(); },
            [] { return IpManager::isLocal(); }};
}

}  // namespace

ServerLoader::Addresses& ServerLoader::addresses() {
    static Addresses a = defaultAddresses();
    return a;
}

std::size_t ServerLoader::liveCount() {
    return live().size();
}

// The set is moved out first, so the loaders stay alive while they are marked. finished_ makes a
// late timer or reply return early, and the loaders are released when the local set goes out of
// scope, with no callback called.
void ServerLoader::resetForTests() {
    auto loaders = std::move(live());
    live().clear();
    for (const auto& loader : loaders) loader->finished_ = true;
    addresses() = defaultAddresses();
}

ServerLoader::ServerLoader(vexel::HttpRequest request, Callback callback, nlohmann::json params,
                           bool levelRequest, std::string command, int32_t ticks, uint64_t queueTicket)
    : _request(std::move(request)),
      _callBack(std::move(callback)),
      _params(std::move(params)),
      _levelRequest(levelRequest),
      lasComand(std::move(command)),
      ticks_(std::max(ticks, 1)),
      queueTicket_(queueTicket) {}

ServerLoader::~ServerLoader() = default;

// Of a queued command only the fields, callback and name go on to the queue; the url, method,
// ticks and level flag of this call stay behind.
void ServerLoader::create(const std::string& url, Callback callback, const nlohmann::json& params,
                          const std::string& method, bool canQueue, const std::string& command, int32_t ticks,
                          uint64_t queueTicket) {
    auto& a = addresses();
    vexel::HttpRequest request;
    request.method = isPost(method) ? vexel::HttpRequest::Method::Post : vexel::HttpRequest::Method::Get;
    request.url = url;
    if (a.isLocal && a.isLocal()) request.url += kDebugQuery;
    // The clock below is the request's limit; the transport's own limit is a backstop for a
    // connection left open while the loop's pumps do not run.
    request.timeoutMs = (std::max(ticks, 1) + TIME_BED_REQUEST) * 1000;

    bool levelRequest = false;
    nlohmann::json fields = params.is_object() ? params : nlohmann::json::object();
    // The key is erased from a copy, so the caller's params stay whole. It must go before the form
    // is filled and before the fields reach the queue, where they are the command's identity.
    if (auto extra = fields.find(kAdditionalParams); extra != fields.end()) {
        levelRequest = extra->is_object() && extra->value("isLevelRequest", false) == true;
        fields.erase(extra);
    }
    for (const auto& [key, value] : fields.items()) request.fields.emplace_back(key, fieldText(value));

    Log::add("[comand] = ", command);

    const std::string mobPage = a.mobServer ? a.mobServer() : std::string();
    // A request to the mob server's page is sent directly whatever canQueue says, because the
    // queue is for the game server's commands.
    if (canQueue && url != mobPage && !neverQueued(command)) {
        BadRequest::add(fields, std::move(callback), command);
        BadRequest::sendOne();
        return;
    }
    std::shared_ptr<ServerLoader> loader(new ServerLoader(std::move(request), std::move(callback),
                                                          std::move(fields), levelRequest, command, ticks,
                                                          queueTicket));
    // The loader joins the set before start(): its callbacks hold only weak pointers, so nothing
    // else would own it once create() returns.
    live().insert(loader);
    loader->start();
}

void ServerLoader::start() {
    // Real seconds: stopped frames (the game in the background, a stalled frame clock) do not
    // hold the limit off, and game time running ahead (a long frame caught up) does not cut it.
    std::weak_ptr<ServerLoader> weak = weak_from_this();
    // One clock covers the first send and all resends. With 15 ticks it ends after 15000 ms, while
    // create() gave the transport (15 + 15) * 1000 = 30000 ms, so the clock comes first.
    timer = std::make_unique<vexel::RealTimeout>(ticks_ * 1000.0, [weak] {
        if (auto self = weak.lock()) self->onTimeOut();
    });
    send();
}

void ServerLoader::send() {
    // Set again on each send, so the seconds logged by handOver count from the latest send and not
    // from the first.
    _startTime = vexel::clock().nowMs();
    std::weak_ptr<ServerLoader> weak = weak_from_this();
    _loader = vexel::httpClient().send(_request, [weak](const vexel::HttpResponse& response) {
        if (auto self = weak.lock()) self->onResponse(response);
    });
}

void ServerLoader::onResponse(const vexel::HttpResponse& response) {
    if (finished_) return;
    // finish() drops the set's reference, so this one keeps the members valid until the function
    // returns.
    auto keep = shared_from_this();
    _loader.release();
    if (!response.succeeded()) {
        onFailure(response);
        return;
    }
    stopClock();
    // The queue entry is found by the same fields that were queued. It is removed before the
    // callback runs, so the callback meets a queue without the answered command.
    if (lasComand != "updatemsg") BadRequest::sendBadAndRemove(_params);
    handOver(WireCodec::decodeReply(response.body));
}

void ServerLoader::onFailure(const vexel::HttpResponse& response) {
    // A transport failure counts as an empty body, whatever the response object holds.
    const std::string raw = response.transportOk() ? response.body : std::string();
    const std::string decoded = WireCodec::decodeReply(raw);
    if (Config::isMobile) {
        Connection::connectError("Response (onError) error = " + decoded + " comand = " + lasComand);
        // connectError runs code outside this class; if that code ended this loader, no second
        // outcome may follow.
        if (finished_) return;
    }
    // A level request is not sent again and its callback is not called: the failure is told by the
    // event alone. The clock stops first, so no time-out can follow.
    if (_levelRequest) {
        stopClock();
        Connection::GLOBAL_DISPATCHER().dispatchEventWith(EngineEvents::LEVEL_LOAD_ERROR);
        finish();
        return;
    }
    if (permanentRefusal(response)) {
        // Dropped from the queue like an answered command, so it is not resent for ever.
        Log::add("[ServerLoader] refused with status", response.status, "comand = ", lasComand);
        stopClock();
        if (lasComand != "updatemsg") BadRequest::sendBadAndRemove(_params);
        handOver(decoded.empty() ? std::string("error") : decoded);
        return;
    }
    // Counts failed sends. If the limit is 5, failures 1 to 4 with a resend marker lead to a pause
    // and a new send, and the fifth goes on to the final outcome. A body without a marker ends the
    // request at the first failure.
    ++_tries;
    if (_tries < Config::SERVER_LOADING_TRIES && resendMarker(raw, decoded)) {
        resendPause_ = std::make_unique<vexel::Timer>(RESEND_PAUSE_MS, 1);
        std::weak_ptr<ServerLoader> weak = weak_from_this();
        resendDone_ = resendPause_->onComplete([weak] {
            auto self = weak.lock();
            if (!self || self->finished_) return;
            // Only the subscription is dropped here, since the pause timer is the one now calling;
            // the next failure or stopClock() replaces or frees it.
            self->resendDone_.reset();
            self->send();
        });
        resendPause_->start();
        return;
    }
    stopClock();
    // The queue hears that its head ended before the callback runs, and its retry is armed only
    // afterwards. handOver catches what the callback throws, so armRetry is still reached.
    if (queueTicket_ != 0) BadRequest::headEnded(queueTicket_);
    handOver(decoded);
    if (queueTicket_ != 0) BadRequest::armRetry();
}

void ServerLoader::onTimeOut() {
    if (finished_) return;
    auto keep = shared_from_this();
    // The clock's end wins over a resend still waiting in its pause: one outcome per request.
    stopClock();
    _loader.reset();
    Log::add("[ServerLoader] time out, comand = ", lasComand);
    if (queueTicket_ != 0) BadRequest::headEnded(queueTicket_);
    handOver("error");
    if (queueTicket_ != 0) BadRequest::armRetry();
}

// The loader is finished before the callback runs, so a callback that starts a new request no
// longer finds this one in the live set. An exception is logged and stops here instead of passing
// into the timer or the HTTP client.
void ServerLoader::handOver(const std::string& text) {
    const double seconds = static_cast<double>(vexel::clock().nowMs() - _startTime) / 1000.0;
    Log::add("[Response act= " + lasComand + " (" + protocol::formatNumber(seconds) + " sec)]", text);
    finish();
    if (!_callBack) return;
    try {
        _callBack(text);
    } catch (const std::exception& e) {
        Log::add("[ServerLoader] callback of", lasComand, "failed:", e.what());
    } catch (...) {
        Log::add("[ServerLoader] callback of", lasComand, "failed");
    }
}

void ServerLoader::finish() {
    finished_ = true;
    stopClock();
    auto& loaders = live();
    // The set is ordered by shared pointer and only the raw one is at hand, hence the search. The
    // loop must stop after the erase, which makes the iterator invalid.
    for (auto it = loaders.begin(); it != loaders.end(); ++it) {
        if (it->get() == this) {
            // The caller holds its own reference, so the object outlives this erase.
            loaders.erase(it);
            break;
        }
    }
}

// Ends the limit and any resend waiting in its pause. It may run twice, as when finish() follows
// another call, because resetting an empty member does nothing.
void ServerLoader::stopClock() {
    timer.reset();
    resendDone_.reset();
    resendPause_.reset();
}

namespace {
const vexel::TestReset resetsServerLoader{vexel::ResetStage::Services, &ServerLoader::resetForTests};
}  // namespace

}  // namespace nestora
