/*
 * Keeps API calls in a deque whose front entry is the one handed to the sender; push starts a call
 * only on an empty queue, and finish drops the front and starts the next.
 */
#include "game/net/socialapi/Networks/ApiCallQueue.h"

namespace nestora {

void ApiCallQueue::push(const std::string& method, nlohmann::json parameters, Completion completion) {
    const bool idle = calls_.empty();
    calls_.push_back({nextId_++, method, std::move(parameters), std::move(completion)});
    if (idle) sendFirst();
}

const ApiCallQueue::Call* ApiCallQueue::inFlight(uint64_t id) const {
    return calls_.empty() || calls_.front().id != id ? nullptr : &calls_.front();
}

void ApiCallQueue::finish(uint64_t id) {
    // A second finish with the same id stops here, so it cannot drop the call that followed.
    if (!inFlight(id)) return;
    request_.release();
    calls_.pop_front();
    sendFirst();
}

void ApiCallQueue::clear() {
    calls_.clear();
    request_.reset();
}

void ApiCallQueue::sendFirst() {
    if (calls_.empty()) return;
    request_ = sender_(calls_.front());
}

}  // namespace nestora
