#pragma once
// The listener registry both kinds of dispatcher share, with the program's one delivery rule.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexel {

/// Listener records alive in every table of the program (tests check that none is left).
std::int64_t liveListenerCount();

namespace detail {
void countListener(int delta);
}

/// Listeners by event type, in order of registration.
///
/// The delivery rule: a delivery works on the listeners registered when it began, so one
/// added meanwhile waits for the next event and one removed explicitly (by type or by its
/// handle) still hears this event. A listener cancelled (its token dropped, its owner
/// removed, its dispatcher gone) is never called again, not even by a delivery in progress:
/// the object it captured may be gone.
template <class Fn>
class ListenerTable {
public:
    struct Record {
        Record(std::uint64_t id, std::shared_ptr<const Fn> fn, const void* owner)
            : id(id), fn(std::move(fn)), owner(owner) {
            detail::countListener(1);
        }
        ~Record() { detail::countListener(-1); }
        Record(const Record&) = delete;
        Record& operator=(const Record&) = delete;

        std::uint64_t id;
        /// Shared with the handle that registered it, which is its identity.
        std::shared_ptr<const Fn> fn;
        const void* owner;
        bool cancelled = false;
    };

    /// Registers fn for type and returns the record's id. The same fn object registered
    /// twice for one type keeps one record (the id of the first).
    std::uint64_t add(const std::string& type, std::shared_ptr<const Fn> fn, const void* owner = nullptr) {
        auto& list = byType_[type];
        for (const auto& r : list)
            if (r->fn == fn) return r->id;
        const std::uint64_t id = nextId_++;
        list.push_back(std::make_shared<Record>(id, std::move(fn), owner));
        ++count_;
        return id;
    }

    /// Removes the records pred(type, record) picks; the delivery in progress still calls them.
    template <class Pred>
    void retire(Pred pred) {
        drop(pred, false);
    }
    /// Removes the records pred(type, record) picks and never calls them again.
    template <class Pred>
    void cancel(Pred pred) {
        drop(pred, true);
    }
    void cancelId(const std::string& type, std::uint64_t id) {
        cancel([&](const std::string& t, const Record& r) { return r.id == id && t == type; });
    }

    /// Calls call(fn) for each listener of type by the delivery rule; call returns false to
    /// stop the delivery. False when the type had no listener.
    template <class Call>
    bool deliver(const std::string& type, Call&& call) const {
        auto it = byType_.find(type);
        if (it == byType_.end() || it->second.empty()) return false;
        const auto snapshot = it->second;
        for (const auto& record : snapshot) {
            if (record->cancelled) continue;
            const auto fn = record->fn;  // the listener may drop its own record
            if (!call(*fn)) break;
        }
        return true;
    }

    bool has(const std::string& type) const { return byType_.count(type) != 0; }
    bool empty() const { return count_ == 0; }

private:
    template <class Pred>
    void drop(Pred& pred, bool cancelled) {
        for (auto it = byType_.begin(); it != byType_.end();) {
            auto& list = it->second;
            auto end = std::remove_if(list.begin(), list.end(), [&](const std::shared_ptr<Record>& r) {
                if (!pred(it->first, *r)) return false;
                if (cancelled) r->cancelled = true;  // a delivery in progress holds the record
                --count_;
                return true;
            });
            list.erase(end, list.end());
            it = list.empty() ? byType_.erase(it) : std::next(it);
        }
    }

    std::map<std::string, std::vector<std::shared_ptr<Record>>> byType_;
    std::uint64_t nextId_ = 1;
    std::size_t count_ = 0;
};

}  // namespace vexel
