#pragma once
// Keeps pointer input on the developer overlays of the native stage from reaching anything beneath.

#include <memory>
#include <vector>

#include "vexel/events/Subscription.h"

namespace vexel {
class NativeElement;
}  // namespace vexel

namespace nestora {

/// An element registered here swallows presses, clicks and moves after its own handlers
/// have run; releases, hovers and the wheel still travel on. The registration holds the
/// element weakly, so it keeps nothing alive.
class StoppingPropagationManager final {
public:
    StoppingPropagationManager() = delete;

    /// Registers the element once (and, with `children`, every element inside it, theirs in turn).
    static void add(const std::shared_ptr<vexel::NativeElement>& element, bool children = false);
    /// Unregisters the element, then drops every registration whose element has left the stage.
    static void remove(const vexel::NativeElement* element);
    /// Drops the registrations of elements that are gone or no longer on a stage.
    static void gc();

    static bool isRegistered(const vexel::NativeElement* element);
    static std::size_t count() { return _list.size(); }
    /// Drops every registration, for tests.
    static void resetForTests();

private:
    struct Entry {
        std::weak_ptr<vexel::NativeElement> element;
        const vexel::NativeElement* key;
        std::vector<vexel::Subscription> stoppers;
    };
    static void unregister(std::size_t index);
    static inline std::vector<Entry> _list;
    static inline bool _recursiveGC = false;
};

}  // namespace nestora
