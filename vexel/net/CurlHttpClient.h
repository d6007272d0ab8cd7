#pragma once
// The real HTTP client over libcurl's multi interface, polled from the frame loop.

#include <cstdint>
#include <memory>

#include "vexel/net/HttpClient.h"

namespace vexel {

/// Runs every request on one curl multi handle. Nothing happens between polls except inside
/// wait(); no thread is started. At most kMaxParallelTransfers requests (and connections) are
/// open at once; the others wait their turn in the order they were sent. A GET whose connection
/// broke is sent again after a growing pause, a bounded number of times, within its time-out.
class CurlHttpClient final : public HttpClient {
public:
    /// Requests in flight at once; a burst of downloads waits rather than opening a connection
    /// each, which a loaded server (or its limit per address) would close unanswered.
    static constexpr int kMaxParallelTransfers = 6;
    /// The pause before the first resend; it doubles with each further one, up to the maximum.
    static constexpr int64_t kFirstRetryPauseMs = 250;
    static constexpr int64_t kMaxRetryPauseMs = 2000;

    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    [[nodiscard]] Subscription send(HttpRequest request, HttpCompletionFn onComplete,
                                    HttpProgressFn onProgress = {}) override;
    void poll() override;
    void wait(int maxMs) override;
    bool hasPending() const override;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace vexel
