/*
 * Answers HTTP requests from memory, without a network. A request takes its reply from a table
 * keyed by address without the query, or is held until a reply is given by hand or its time-out
 * passes on the client's clock. Sending and replying only store state; the request callbacks run
 * inside the poll, progress before completion.
 */
#include "vexel/net/FakeHttpClient.h"

#include <charconv>
#include <utility>

#include "vexel/runtime/Clock.h"

namespace vexel {

namespace {
std::string withoutQuery(const std::string& url) {
    return url.substr(0, url.find('?'));
}
}  // namespace

void FakeHttpClient::respond(const std::string& url, HttpResponse reply) {
    table_[withoutQuery(url)] = std::move(reply);
}

void FakeHttpClient::respondText(const std::string& url, std::string body, int status) {
    HttpResponse r;
    r.status = status;
    r.body = std::move(body);
    respond(url, std::move(r));
}

void FakeHttpClient::respondError(const std::string& url, HttpError error, std::string message) {
    HttpResponse r;
    r.error = error;
    r.errorMessage = std::move(message);
    respond(url, std::move(r));
}

void FakeHttpClient::forget(const std::string& url) {
    table_.erase(withoutQuery(url));
}

bool FakeHttpClient::reply(uint64_t id, HttpResponse response) {
    auto it = calls_.find(id);
    // The first answer stands: a call already answered, from the table or by hand, refuses
    // another.
    if (it == calls_.end() || it->second.answer) return false;
    it->second.answer = std::move(response);
    return true;
}

std::vector<FakeHttpClient::Sent> FakeHttpClient::held() const {
    std::vector<Sent> out;
    for (const auto& [id, call] : calls_) {
        if (!call.answer) out.push_back({id, call.request});
    }
    return out;
}

Subscription FakeHttpClient::send(HttpRequest request, HttpCompletionFn onComplete,
                                  HttpProgressFn onProgress) {
    noteActivity();
    uint64_t id = nextId_++;
    // Recorded before the request is moved into its call below, and kept after the call ends or is
    // cancelled.
    sent_.push_back({id, request});
    Call call;
    call.startedMs = clock().nowMs();
    // The reply is copied at sending, so changing or forgetting the table entry later leaves this
    // call's answer as it was.
    if (auto it = table_.find(withoutQuery(request.url)); it != table_.end()) call.answer = it->second;
    call.request = std::move(request);
    call.onComplete = std::move(onComplete);
    call.onProgress = std::move(onProgress);
    calls_.emplace(id, std::move(call));
    std::weak_ptr<bool> alive = alive_;
    return Subscription([this, alive, id] {
        // The weak pointer guards the captured this: a subscription that ends after alive_ has
        // expired touches nothing.
        if (alive.lock()) calls_.erase(id);
    });
}

bool FakeHttpClient::progress(uint64_t id, int64_t received, int64_t total) {
    auto it = calls_.find(id);
    if (it == calls_.end() || it->second.answer) return false;
    // Overwrites an amount not yet reported, so a poll passes on just the latest.
    it->second.bytes = {received, total};
    return true;
}

void FakeHttpClient::poll() {
    int64_t now = clock().nowMs();
    std::vector<uint64_t> due;
    std::vector<uint64_t> moving;
    // Ids are gathered before any callback runs, as callbacks may cancel calls or send new ones. A
    // call sent from a callback waits for a later poll, even if the table already answers it.
    for (auto& [id, call] : calls_) {
        if (call.bytes && !call.answer) moving.push_back(id);
        // Started at 1000 with a time-out of 500, a call fails at the first poll from 1500 on. A
        // time-out of 0 means it waits without limit.
        if (!call.answer && call.request.timeoutMs > 0 && now - call.startedMs >= call.request.timeoutMs) {
            HttpResponse timedOut;
            timedOut.error = HttpError::Timeout;
            timedOut.errorMessage =
                "Timeout: no reply within " + std::to_string(call.request.timeoutMs) + " ms";
            call.answer = std::move(timedOut);
        }
        if (call.answer) due.push_back(id);
    }
    for (uint64_t id : moving) {
        auto it = calls_.find(id);
        if (it == calls_.end()) continue;
        const std::pair<int64_t, int64_t> bytes = *std::exchange(it->second.bytes, std::nullopt);
        noteActivity();
        if (auto onProgress = it->second.onProgress) guarded([&] { onProgress(bytes.first, bytes.second); });
    }
    for (uint64_t id : due) {
        auto it = calls_.find(id);
        if (it == calls_.end()) continue;  // cancelled by an earlier callback
        // Taken out of the map before its callbacks run, so the call and its reply stay valid
        // whatever they do to the map.
        Call call = std::move(it->second);
        calls_.erase(it);
        const HttpResponse& r = *call.answer;
        noteActivity();
        if (call.onProgress && r.transportOk() && !r.body.empty()) {
            auto size = static_cast<int64_t>(r.body.size());
            std::string length = r.header("Content-Length");
            int64_t total = size;
            // A length that doesn't parse leaves total at the body's size.
            if (!length.empty()) std::from_chars(length.data(), length.data() + length.size(), total);
            guarded([&] { call.onProgress(size, total); });
        }
        if (call.onComplete) guarded([&] { call.onComplete(r); });
    }
}

}  // namespace vexel
