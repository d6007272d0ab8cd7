#pragma once
// An HTTP client for tests: canned replies from a table, or requests held until the test answers.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "vexel/net/HttpClient.h"

namespace vexel {

/// Answers requests without a network. A request whose address (without its query) is in the
/// table gets that reply at the next poll(); any other request is held until reply() or until
/// its time-out passes on vexel::clock(). Every request sent is recorded.
class FakeHttpClient final : public HttpClient {
public:
    /// A request the fake has seen.
    struct Sent {
        uint64_t id = 0;
        HttpRequest request;
    };

    /// Answers every later request to this address (query left out) with the reply.
    void respond(const std::string& url, HttpResponse reply);
    /// Shorthand for a 200 reply with that body.
    void respondText(const std::string& url, std::string body, int status = 200);
    /// Answers with a transport failure.
    void respondError(const std::string& url, HttpError error, std::string message = "fake failure");
    /// Removes a canned reply; later requests to it are held.
    void forget(const std::string& url);

    /// Answers one held request (delivered at the next poll). False when it is not held.
    bool reply(uint64_t id, HttpResponse response);
    /// Reports bytes of a held request to its progress callback (at the next poll). False when it
    /// is not held.
    bool progress(uint64_t id, int64_t received, int64_t total);
    /// The requests waiting for an answer, oldest first.
    std::vector<Sent> held() const;
    /// Every request sent so far, oldest first (cancelled ones included).
    const std::vector<Sent>& sent() const { return sent_; }

    [[nodiscard]] Subscription send(HttpRequest request, HttpCompletionFn onComplete,
                                    HttpProgressFn onProgress = {}) override;
    void poll() override;
    void wait(int) override {}
    bool hasPending() const override { return !calls_.empty(); }

private:
    struct Call {
        HttpRequest request;
        HttpCompletionFn onComplete;
        HttpProgressFn onProgress;
        int64_t startedMs = 0;
        std::optional<HttpResponse> answer;
        std::optional<std::pair<int64_t, int64_t>> bytes;  // received and total, not yet reported
    };

    std::map<std::string, HttpResponse> table_;
    std::map<uint64_t, Call> calls_;
    std::vector<Sent> sent_;
    uint64_t nextId_ = 1;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vexel
