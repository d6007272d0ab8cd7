#pragma once
// A member that counts the objects of one kind alive now, for the tests' leak checks.

#include <atomic>
#include <cstdint>

namespace vexel {

/// Counts the live objects of the class Kind it is a member of.
template <class Kind>
class LiveCount {
public:
    LiveCount() { ++live(); }
    LiveCount(const LiveCount&) { ++live(); }
    LiveCount& operator=(const LiveCount&) = default;
    ~LiveCount() { --live(); }

    static std::int64_t now() { return live().load(); }

private:
    static std::atomic<std::int64_t>& live() {
        static std::atomic<std::int64_t> count{0};
        return count;
    }
};

}  // namespace vexel
