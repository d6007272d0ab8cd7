/*
 * Keeps postponed calls in one static list, in the order they were added, and runs the due ones
 * from a frame handler. doLater installs that handler whenever it is not active; each frame then
 * compares the due times with the clock. Called functions may change the list, so onFrame works
 * from entry ids instead of positions.
 */
#include "game/utils/DelayedFunction.h"

#include <algorithm>

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

uint32_t DelayedFunction::now() {
    return static_cast<uint32_t>(vexel::clock().nowMs());
}

void DelayedFunction::doLater(const FunctionHandle& function, const nlohmann::json& arguments, uint32_t delay,
                              bool duplicate, bool reset) {
    if (!frames_.active()) frames_ = vexel::FrameLoop::instance().addFrameHandler([](double) { onFrame(); });
    const uint32_t due = now() + delay;
    // New entries go to the back, so the first match from the front is the one added earliest.
    auto earliest = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Entry& e) { return e.function == function; });
    if (duplicate || earliest == pending_.end()) {
        pending_.push_back({nextId_++, function, arguments, due});
    } else if (reset) {
        earliest->due = due;
    }
}

void DelayedFunction::forget(const FunctionHandle& function, bool all) {
    if (all) {
        std::erase_if(pending_, [&](const Entry& e) { return e.function == function; });
        return;
    }
    auto newest = std::find_if(pending_.rbegin(), pending_.rend(),
                               [&](const Entry& e) { return e.function == function; });
    // A reverse iterator's base() points one element further on, so the iterator is advanced first
    // to erase the match itself.
    if (newest != pending_.rend()) pending_.erase(std::next(newest).base());
}

void DelayedFunction::forgetAll() {
    pending_.clear();
}

uint32_t DelayedFunction::dueTimeOf(const FunctionHandle& function) {
    for (const auto& e : pending_)
        if (e.function == function) return e.due;
    return 0;
}

void DelayedFunction::onFrame() {
    const uint32_t time = now();
    // Only the entries pending when the pass began are examined, newest first; a called
    // function may add or forget entries meanwhile.
    std::vector<uint64_t> ids;
    ids.reserve(pending_.size());
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) ids.push_back(it->id);
    for (uint64_t id : ids) {
        auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Entry& e) { return e.id == id; });
        // The entry may have been forgotten by a function called earlier in this pass. One due at
        // 1000 waits on a frame at 1000 and runs on a frame at 1001.
        if (it == pending_.end() || !(it->due < time)) continue;
        // Moved out and erased before the call, because the function may change pending_ and
        // invalidate the iterator.
        Entry entry = std::move(*it);
        pending_.erase(it);
        entry.function(entry.arguments);
    }
}

void DelayedFunction::resetForTests() {
    frames_.reset();
    pending_.clear();
    nextId_ = 1;
}

namespace {
const vexel::TestReset resetsDelayedFunction{vexel::ResetStage::Services, &DelayedFunction::resetForTests};
}  // namespace

}  // namespace nestora
