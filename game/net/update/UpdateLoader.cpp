#include "game/net/update/UpdateLoader.h"

#include <cmath>

#include "game/utils/Log.h"
#include "vexel/codec/Json.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/Clock.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

UpdateLoader::UpdateLoader(std::string kind, std::string url, Callback onComplete,
                           std::vector<vexel::HttpField> fields)
    : kind_(std::move(kind)),
      url_(std::move(url)),
      onComplete_(std::move(onComplete)),
      fields_(std::move(fields)) {}

UpdateLoader::~UpdateLoader() {
    stallTick_.reset();
    request_.reset();
}

int64_t UpdateLoader::rev() {
    return static_cast<int64_t>(
        std::floor(static_cast<double>(vexel::clock().epochMs()) / 7200.0 - 1000000.0));
}

void UpdateLoader::load() {
    std::vector<vexel::HttpField> fields = fields_;
    fields.emplace_back("rev", std::to_string(rev()));
    std::string query;
    for (const auto& [name, value] : fields) query += (query.empty() ? "" : "&") + name + "=" + value;
    Log::add("UpdateLoader request " + url_ + "?" + query);
    startedMs_ = vexel::clock().nowMs();
    auto request = vexel::HttpRequest::get(url_, std::move(fields));
    request.timeoutMs = timeoutMs;
    std::weak_ptr<UpdateLoader> weak = weak_from_this();
    vexel::HttpProgressFn onBytes = [weak](int64_t received, int64_t total) {
        if (auto self = weak.lock()) self->progress(received, total);
    };
    request_ = vexel::httpClient().send(
        std::move(request),
        [weak](const vexel::HttpResponse& reply) {
            if (auto self = weak.lock()) self->onReply(reply);
        },
        std::move(onBytes));
    if (stallMs > 0) watchForStall();
}

// Checked once a second of game time: a transfer that has gone quiet for the stall time is given
// up, so a server that stops sending cannot hold the start for the whole time-out. Game time is
// real time in the window; a headless script waits for a moving transfer before each frame, so
// there too only a transfer that really stopped reaches the limit (see EngineScriptHost).
void UpdateLoader::watchForStall() {
    lastBytesMs_ = vexel::clock().nowMs();
    stallCheck_ = std::make_unique<vexel::Timer>(1000, 0);
    std::weak_ptr<UpdateLoader> weak = weak_from_this();
    stallTick_ = stallCheck_->onTick([weak] {
        if (auto self = weak.lock()) self->checkStall();
    });
    stallCheck_->start();
}

void UpdateLoader::checkStall() {
    if (!request_.active() || vexel::clock().nowMs() - lastBytesMs_ < stallMs) return;
    auto keep = shared_from_this();
    Log::add("UpdateLoader no data for " + std::to_string(stallMs) + " ms, given up: " + url_);
    stallTick_.reset();
    request_.reset();
    fail("Stalled");
}

void UpdateLoader::stop() {
    stallTick_.reset();
    totalFile -= oneFile;
    oneFile = 0;
    request_.reset();
    onComplete_ = nullptr;
    onProgress = nullptr;
}

void UpdateLoader::progress(int64_t received, int64_t total) {
    // Any change is news: a transfer sent again after a broken connection counts from 0.
    if (received != bytesSoFar_) {
        bytesSoFar_ = received;
        lastBytesMs_ = vexel::clock().nowMs();
    }
    if (kind_ != BINARY) return;  // only pack downloads make up the progress sum
    totalFile -= oneFile;
    double fraction = total > 0 ? static_cast<double>(received) / static_cast<double>(total) : NAN;
    if (std::isfinite(fraction)) oneFile = fraction;
    totalFile += oneFile;
    if (onProgress) {
        auto keep = shared_from_this();
        onProgress();
    }
}

void UpdateLoader::onReply(const vexel::HttpResponse& reply) {
    request_.release();  // the request is over; nothing left to cancel
    stallTick_.reset();
    auto keep = shared_from_this();
    if (!reply.transportOk()) {
        Log::add("UpdateLoader transport error: " + reply.errorMessage + ", url = " + url_);
        return fail(vexel::httpErrorName(reply.error));
    }
    if (!reply.succeeded()) return fail("HttpStatus" + std::to_string(reply.status));
    Log::add("onLoaderComplete time = " + std::to_string(vexel::clock().nowMs() - startedMs_) +
             ", url = " + url_);
    if (kind_ == JSON) {
        auto parsed = vexel::parseJson(reply.text());
        if (!parsed) {
            Log::add("[error parse data] {UrlLoader 127}");
            return fail("ParseError");
        }
        dataJSON = std::move(*parsed);
    } else if (kind_ == BINARY) {
        dataBinary = reply.body;
    } else {
        dataText = reply.body;
    }
    success = true;
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (!callback) return;
    try {
        callback(*this);
    } catch (const std::exception& error) {
        success = false;
        errorMessage = std::string("Parse Response Error. id=0, msg=") + error.what() + ", trace=";
        Log::add(errorMessage);
        callback(*this);
    }
    onProgress = nullptr;
}

void UpdateLoader::fail(const std::string& kindName) {
    success = false;
    errorMessage = "Error=" + (kindName.empty() ? std::string("not type") : kindName) + ", Url=" + url_;
    Log::add(errorMessage);
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    onProgress = nullptr;
    if (callback) callback(*this);
}

}  // namespace nestora
