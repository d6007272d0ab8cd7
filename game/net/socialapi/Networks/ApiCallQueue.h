#pragma once
// The calls of a network's API, one in flight at a time, in the order they were asked for.

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"

namespace nestora {

/// A queue of API calls: the first entry is the one in flight; a call asked for while the
/// queue is idle goes out at once, the others when the one before them has finished.
class ApiCallQueue final {
public:
    /// What a call's caller hears: the reply (null when there is none).
    using Completion = std::function<void(const nlohmann::json& reply)>;
    struct Call {
        uint64_t id = 0;
        std::string method;
        nlohmann::json parameters;
        Completion completion;
    };
    /// Sends a call; the reply reaches the queue's owner, who then calls `finish` with its id.
    using Sender = std::function<vexel::Subscription(const Call& call)>;

    explicit ApiCallQueue(Sender sender) : sender_(std::move(sender)) {}

    void push(const std::string& method, nlohmann::json parameters, Completion completion);
    /// The call in flight, or none (also when `id` is no longer in flight: a log-out forgot it).
    const Call* inFlight(uint64_t id) const;
    /// Takes the finished call off and sends the next one.
    void finish(uint64_t id);
    /// Forgets every call; a reply still on its way finds none.
    void clear();
    size_t size() const { return calls_.size(); }

private:
    void sendFirst();

    Sender sender_;
    std::deque<Call> calls_;
    vexel::Subscription request_;
    uint64_t nextId_ = 1;
};

}  // namespace nestora
