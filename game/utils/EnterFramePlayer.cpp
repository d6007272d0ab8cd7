/*
 * Puts work on the frame loop. init() subscribes onEnterFrame() to the loop; from then on the add
 * and remove calls only edit two static lists, and each frame consumes one entry of the queue and
 * walks the whole function list. Work added before init() is lost, because init() clears both
 * lists.
 */
#include "game/utils/EnterFramePlayer.h"

#include <algorithm>

#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

void EnterFramePlayer::init() {
    queue_.clear();
    functions_.clear();
    frames_ = vexel::FrameLoop::instance().addFrameHandler([](double) { onEnterFrame(); });
}

void EnterFramePlayer::addSingleExecFunc(const FunctionHandle& function, const nlohmann::json& arguments) {
    queue_.push_back({function, arguments.is_null() ? nlohmann::json::array() : arguments});
}

void EnterFramePlayer::addFunction(const FunctionHandle& function) {
    if (std::find(functions_.begin(), functions_.end(), function) == functions_.end())
        functions_.push_back(function);
}

void EnterFramePlayer::removeFunction(const FunctionHandle& function) {
    auto it = std::find(functions_.begin(), functions_.end(), function);
    if (it != functions_.end()) functions_.erase(it);
}

void EnterFramePlayer::onEnterFrame() {
    if (!queue_.empty()) {
        // The entry is moved out and popped before it runs, so a call that queues more work
        // changes a consistent queue.
        Entry entry = std::move(queue_.front());
        queue_.pop_front();
        entry.function(entry.arguments);
    }
    // The length is read afresh each time: a function added during the pass runs in it.
    for (std::size_t i = 0; i < functions_.size(); ++i) {
        // The copy keeps the callable alive if it removes itself or the vector reallocates during
        // the call.
        FunctionHandle function = functions_[i];
        function(nlohmann::json::array());
    }
}

void EnterFramePlayer::resetForTests() {
    frames_.reset();
    queue_.clear();
    functions_.clear();
}

namespace {
const vexel::TestReset resetsEnterFramePlayer{vexel::ResetStage::Services, &EnterFramePlayer::resetForTests};
}  // namespace

}  // namespace nestora
