#pragma once
// An ordered list of callbacks that stays consistent while it is being called.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "vexel/events/Subscription.h"

namespace vexel {

/// Callbacks registered through Subscription tokens. A callback removed while the list is
/// being walked does not run; one added during a walk runs from the next walk. Tokens may
/// outlive the list.
template <class Sig>
class ListenerList {
public:
    using Fn = std::function<Sig>;

    /// Registers fn at the end of the list; dropping the token removes it.
    Subscription add(Fn fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        core_->entries.push_back(entry);
        std::weak_ptr<Core> weakCore = core_;
        std::weak_ptr<Entry> weakEntry = entry;
        return Subscription([weakCore, weakEntry] {
            auto e = weakEntry.lock();
            if (!e) return;
            e->alive = false;
            if (auto c = weakCore.lock()) {
                auto& v = c->entries;
                v.erase(std::remove(v.begin(), v.end(), e), v.end());
            }
        });
    }

    /// Calls visit(fn) for each live callback in registration order; stops when visit
    /// returns false. The callbacks stay alive while they run, even if removed meanwhile.
    template <class Visit>
    void visit(Visit&& visitor) const {
        auto snapshot = core_->entries;
        for (auto& e : snapshot) {
            if (!e->alive) continue;
            if (!visitor(e->fn)) return;
        }
    }

    /// Calls every live callback with args.
    template <class... Args>
    void emit(Args&&... args) const {
        visit([&](const Fn& fn) {
            fn(args...);
            return true;
        });
    }

    /// Removes every callback (their tokens become harmless).
    void clear() {
        for (auto& e : core_->entries) e->alive = false;
        core_->entries.clear();
    }

    std::size_t size() const { return core_->entries.size(); }
    bool empty() const { return core_->entries.empty(); }

private:
    struct Entry {
        Fn fn;
        bool alive;
    };
    struct Core {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace vexel
