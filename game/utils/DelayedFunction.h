#pragma once
// Calls a function once a number of milliseconds has passed, checked on every frame.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/utils/FunctionHandle.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// Static list of pending calls, each due at a time of the program clock (milliseconds since
/// start, unsigned 32 bits). Each frame calls every entry due strictly before that frame's
/// time, newest entry first; a delay of 0 fires on a later frame, never inside doLater.
class DelayedFunction final {
public:
    DelayedFunction() = delete;

    /// A new entry when `duplicate` is set or the function has none pending; otherwise `reset`
    /// moves the due time of its earliest entry (its arguments stay), else the call is ignored.
    static void doLater(const FunctionHandle& function, const nlohmann::json& arguments = nullptr,
                        uint32_t delay = 0, bool duplicate = false, bool reset = false);
    /// Removes the function's newest pending entry, or all of them.
    static void forget(const FunctionHandle& function, bool all = false);
    static void forgetAll();

    /// One frame's check (the frame handler; public so a host may drive it).
    static void onFrame();

    static std::size_t pendingCount() { return pending_.size(); }
    /// Due time of the function's earliest pending entry (0 when none), for diagnostics.
    static uint32_t dueTimeOf(const FunctionHandle& function);
    /// Drops the entries and the frame source, for tests.
    static void resetForTests();

private:
    struct Entry {
        uint64_t id;
        FunctionHandle function;
        nlohmann::json arguments;
        uint32_t due;
    };
    static uint32_t now();
    static inline std::vector<Entry> pending_;
    static inline uint64_t nextId_ = 1;
    static inline vexel::Subscription frames_;
};

}  // namespace nestora
