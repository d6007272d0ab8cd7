#pragma once
// The HTTP client of the platform layer. Transfers run without blocking; completions and progress
// are delivered only inside poll(), which the frame loop calls on the game thread.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/net/HttpTypes.h"

namespace vexel {

/// Receives an exception thrown by a completion or progress callback.
using HttpErrorHandler = std::function<void(std::exception_ptr)>;

/// Interface of the HTTP client: CurlHttpClient talks to the network, FakeHttpClient answers
/// tests from a table.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    /// Starts a request. Dropping or resetting the returned token cancels it: its completion and
    /// progress never run. release() the token to let the request finish unattended.
    [[nodiscard]] virtual Subscription send(HttpRequest request, HttpCompletionFn onComplete,
                                            HttpProgressFn onProgress = {}) = 0;
    /// Moves transfers forward without blocking and delivers what finished.
    virtual void poll() = 0;
    /// Blocks at most maxMs until there is network activity (or returns at once when idle).
    virtual void wait(int maxMs) = 0;
    /// True while any request is in flight.
    virtual bool hasPending() const = 0;
    /// Grows whenever bytes arrive or a request finishes: a waiter compares two readings to tell
    /// a transfer that moves from one that has gone quiet.
    uint64_t activity() const { return activity_; }

    /// Where exceptions of callbacks go; an empty function restores the default (a log line).
    void setErrorHandler(HttpErrorHandler handler) { errorHandler_ = std::move(handler); }

protected:
    /// Runs a callback, handing anything it throws to the error handler.
    void guarded(const std::function<void()>& call) const;
    void noteActivity() { ++activity_; }

private:
    HttpErrorHandler errorHandler_;
    uint64_t activity_ = 0;
};

/// The text of an exception (what() when it is a std::exception).
std::string describeException(const std::exception_ptr& error);

/// Marks a text that travels in request paths (an API key) as secret: the client's own log
/// lines show "***" in its place. An empty text is ignored.
void addSecretUrlPart(const std::string& secret);
/// The address as the client's log lines show it, every secret part masked.
std::string maskedUrl(const std::string& url);

/// The client in use (a CurlHttpClient created on first use).
HttpClient& httpClient();
/// Installs the client the platform uses; nullptr drops it so the next use creates a fresh one.
void setHttpClient(std::shared_ptr<HttpClient> client);

}  // namespace vexel
