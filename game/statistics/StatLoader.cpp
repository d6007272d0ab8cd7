/*
 * Sends queued statistics requests strictly one at a time. The front entry stays in the queue
 * while its request is in flight; finished() logs the outcome, removes it and starts the next, so
 * a failure does not block those behind it.
 */
#include "game/statistics/StatLoader.h"

#include <memory>

#include "game/utils/Log.h"
#include "vexel/net/HttpClient.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
std::unique_ptr<StatLoader>& slot() {
    static std::unique_ptr<StatLoader> loader;
    return loader;
}
}  // namespace

StatLoader& StatLoader::instance() {
    auto& loader = slot();
    if (!loader) loader = std::make_unique<StatLoader>();
    return *loader;
}

void StatLoader::resetForTests() {
    slot().reset();
}

void StatLoader::add(vexel::HttpRequest request, std::string description) {
    queue_.push_back({std::move(request), std::move(description)});
    // A size of 1 means the queue was empty, so nothing is in flight. With 2 or more, finished()
    // gets to the new entry in its turn.
    if (queue_.size() == 1) startFront();
}

void StatLoader::startFront() {
    auto& front = queue_.front();
    Log::add(front.description);
    auto request = front.request;
    request.transientRetries = 0;
    inFlight_ = vexel::httpClient().send(std::move(request),
                                         [this](const vexel::HttpResponse& response) { finished(response); });
}

void StatLoader::finished(const vexel::HttpResponse& response) {
    if (response.transportOk()) {
        Log::add("[stat]", "success:", response.text());
    } else {
        Log::add("[stat]",
                 "fail:", std::string(vexel::httpErrorName(response.error)) + " " + response.errorMessage);
    }
    inFlight_.release();
    // Must come before startFront(), which would otherwise send the same entry again.
    queue_.pop_front();
    if (!queue_.empty()) startFront();
}

namespace {
const vexel::TestReset resetsStatLoader{vexel::ResetStage::Services, &StatLoader::resetForTests};
}  // namespace

}  // namespace nestora
