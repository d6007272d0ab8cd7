#pragma once
// The real HTTP client over libcurl's multi interface, polled from the frame loop.

#include <memory>

#include "vexel/net/HttpClient.h"

namespace vexel {

/// Runs every request on one curl multi handle. Nothing happens between polls except inside
/// wait(); no thread is started.
class CurlHttpClient final : public HttpClient {
public:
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
