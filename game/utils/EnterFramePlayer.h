#pragma once
// Work put off to later frames: one queued call per frame, and functions run every frame.

#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/utils/FunctionHandle.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Static frame scheduler. Each frame runs the oldest queued one-shot call (at most one, so
/// a burst of queued work spreads over consecutive frames), then every per-frame function
/// in the order registered. Inert until init().
class EnterFramePlayer final {
public:
    EnterFramePlayer() = delete;

    /// Starts with both lists empty, on the frames of the program's loop.
    static void init();
    /// Queues one call; the same function may be queued any number of times.
    static void addSingleExecFunc(const FunctionHandle& function,
                                  const nlohmann::json& arguments = nlohmann::json::array());
    /// Adds a per-frame function unless it is registered already.
    static void addFunction(const FunctionHandle& function);
    static void removeFunction(const FunctionHandle& function);

    /// One frame of work (the frame handler; public so a host may drive it).
    static void onEnterFrame();

    static std::size_t queuedCount() { return queue_.size(); }
    static std::size_t functionCount() { return functions_.size(); }
    /// Drops both lists and the frame handler, for tests.
    static void resetForTests();

private:
    struct Entry {
        FunctionHandle function;
        nlohmann::json arguments;
    };
    static inline std::deque<Entry> queue_;
    static inline std::vector<FunctionHandle> functions_;
    static inline vexel::Subscription frames_;
};

}  // namespace nestora
