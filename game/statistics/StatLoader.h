#pragma once
// The statistics client's request queue: one request in flight, first in, first out.

#include <deque>
#include <string>

#include "vexel/events/Subscription.h"
#include "vexel/net/HttpTypes.h"

namespace nestora {

/// Sends the statistics requests one after another: each starts only once the one before it
/// has answered or failed. Nothing is retried.
class StatLoader {
public:
    static StatLoader& instance();
    static void resetForTests();

    /// Queues the request; it starts at once when nothing is waiting.
    void add(vexel::HttpRequest request, std::string description);
    size_t waiting() const { return queue_.size(); }

private:
    struct Entry {
        vexel::HttpRequest request;
        std::string description;
    };
    void startFront();
    void finished(const vexel::HttpResponse& response);

    std::deque<Entry> queue_;
    vexel::Subscription inFlight_;
};

}  // namespace nestora
