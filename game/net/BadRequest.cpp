/*
 * Holds commands for the server in a queue and sends the head under a fresh ticket. `inFlight_`
 * keeps that ticket until sendBadAndRemove drops the answered head or headEnded reports its
 * failure, and it blocks further sends meanwhile. headEnded sends nothing itself: the next
 * sendOne, or the timer set by armRetry, repeats the head.
 */
#include "game/net/BadRequest.h"

#include <algorithm>

#include "game/net/ServerLoader.h"
#include "game/utils/Log.h"
#include "protocol/Base64.h"
#include "protocol/JsonText.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

namespace {

// The queue keeps what is posted: the level-request mark never travels with a queued command.
nlohmann::json postedFields(const nlohmann::json& params) {
    nlohmann::json fields = params.is_object() ? params : nlohmann::json::object();
    fields.erase("additionalParams");
    return fields;
}

// This text is both the stored request and the key for removal, so adding and removing must build
// it the same way.
std::string entryText(const nlohmann::json& params) {
    return protocol::writeJson(postedFields(params), protocol::JsonCharset::Raw);
}

}  // namespace

void BadRequest::add(const nlohmann::json& params, std::function<void(const std::string&)> callBack,
                     const std::string& comand) {
    queue_.push_back({entryText(params), comand, std::move(callBack)});
}

void BadRequest::sendOne() {
    if (queue_.empty() || inFlight_ != 0) return;
    disarmRetry();
    const RequestDATA head = queue_.front();
    const uint64_t ticket = nextTicket_++;
    // Set before the request is created, so a nested sendOne cannot send the head twice.
    inFlight_ = ticket;
    Log::add("[bed request(" + head.comand + ")]");
    // Parsing without exceptions gives a discarded value on bad text, which the next line turns
    // into an empty object.
    nlohmann::json params = nlohmann::json::parse(head.request, nullptr, false);
    if (!params.is_object()) params = nlohmann::json::object();
    if (auto data = params.find("data"); data != params.end() && data->is_string()) {
        Log::add("[data] ", Base64::Decode(data->get<std::string>()));
    }
    const auto& index = ServerLoader::addresses().index;
    ServerLoader::create(index ? index() : std::string(), head.callBack, params, "post", false, head.comand,
                         ServerLoader::TIME_BED_REQUEST, ticket);
}

void BadRequest::sendBadAndRemove(const nlohmann::json& params) {
    const std::string text = entryText(params);
    // Only the first match goes: of two identical entries, one reply removes one.
    auto it =
        std::find_if(queue_.begin(), queue_.end(), [&](const RequestDATA& e) { return e.request == text; });
    if (it != queue_.end()) {
        // Removing a later entry leaves the head's ticket, failure count and pause alone.
        if (it == queue_.begin()) {
            inFlight_ = 0;
            failures_ = 0;
            disarmRetry();
        }
        queue_.erase(it);
    }
    sendOne();
}

void BadRequest::headEnded(uint64_t ticket) {
    // An outcome with an outdated ticket is ignored, so it cannot release or count against the
    // present copy.
    if (ticket == 0 || inFlight_ != ticket) return;
    inFlight_ = 0;
    ++failures_;
}

void BadRequest::armRetry() {
    if (queue_.empty() || inFlight_ != 0 || retryTimer_) return;
    // One failure gives 2000 ms, five give 2000 << 4 = 32000, and six would give 64000 but are
    // capped at 60000. The clamp keeps the shift within the range of 64 bits.
    const int32_t doublings = std::clamp(failures_ - 1, 0, 30);
    retryArmedMs_ = std::min(RETRY_PAUSE_FIRST_MS << doublings, RETRY_PAUSE_MAX_MS);
    Log::add("[bed request] head waits", retryArmedMs_, "ms before it goes again");
    retryTimer_ = std::make_unique<vexel::Timer>(static_cast<double>(retryArmedMs_), 1);
    retryDone_ = retryTimer_->onComplete([] {
        disarmRetry();
        sendOne();
    });
    retryTimer_->start();
}

void BadRequest::disarmRetry() {
    retryDone_.reset();
    retryTimer_.reset();
    retryArmedMs_ = 0;
}

// `nextTicket_` runs on, so a late outcome from before the reset cannot match a new head.
void BadRequest::resetForTests() {
    disarmRetry();
    queue_.clear();
    inFlight_ = 0;
    failures_ = 0;
}

namespace {
const vexel::TestReset resetsBadRequest{vexel::ResetStage::Services, &BadRequest::resetForTests};
}  // namespace

}  // namespace nestora
