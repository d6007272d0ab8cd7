/*
 * Silences pointer input by attaching stop-propagation handlers to elements and keeping the
 * returned subscriptions in one static list, so an entry lives exactly as long as its handlers.
 * Adding can walk down a container's tree, registering each element it meets. Removing an entry
 * normally triggers a sweep that also drops other entries whose element has expired or has lost
 * its parent or stage. A shared flag keeps one sweep from starting inside another.
 */
#include "game/utils/StoppingPropagationManager.h"

#include <algorithm>

#include "vexel/native/NativeContainer.h"
#include "vexel/native/NativeElement.h"
#include "vexel/native/NativePointerEvent.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// The kinds that must not reach what lies beneath: press, click, move.
constexpr vexel::NativePointerKind kStopped[] = {
    vexel::NativePointerKind::Down, vexel::NativePointerKind::Click, vexel::NativePointerKind::Move};
}  // namespace

bool StoppingPropagationManager::isRegistered(const vexel::NativeElement* element) {
    return std::any_of(_list.begin(), _list.end(), [&](const Entry& e) { return e.key == element; });
}

void StoppingPropagationManager::add(const std::shared_ptr<vexel::NativeElement>& element, bool children) {
    if (!element) return;
    // A repeated add attaches no second set of handlers, yet the walk into the children below
    // still runs, so children that joined a registered container later are picked up.
    if (!isRegistered(element.get())) {
        Entry entry{element, element.get(), {}};
        for (auto kind : kStopped) {
            entry.stoppers.push_back(element->addPointerHandler(
                kind, [](vexel::NativePointerEvent& event) { event.stopImmediatePropagation(); },
                vexel::NativeHandlerOrder::Last));
        }
        _list.push_back(std::move(entry));
    }
    if (!children) return;
    if (auto* container = dynamic_cast<vexel::NativeContainer*>(element.get())) {
        for (std::size_t i = 0; i < container->numChildren(); ++i) add(container->childAt(i), true);
    }
}

void StoppingPropagationManager::unregister(std::size_t index) {
    // Dropping the tokens detaches the stoppers (an element already gone took them with it).
    _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(index));
}

void StoppingPropagationManager::remove(const vexel::NativeElement* element) {
    auto it = std::find_if(_list.begin(), _list.end(), [&](const Entry& e) { return e.key == element; });
    if (it == _list.end()) return;
    unregister(static_cast<std::size_t>(it - _list.begin()));
    if (!_recursiveGC) gc();
}

void StoppingPropagationManager::gc() {
    if (_recursiveGC) return;
    _recursiveGC = true;
    // Walking from the end keeps the indices still to be visited valid: erasing entry 3 of 0 to 4
    // moves just entry 4, which has been checked already.
    for (std::size_t i = _list.size(); i-- > 0;) {
        auto element = _list[i].element.lock();
        if (!element || !element->parent() || !element->stage()) unregister(i);
    }
    _recursiveGC = false;
}

void StoppingPropagationManager::resetForTests() {
    _list.clear();
    _recursiveGC = false;
}

namespace {
const vexel::TestReset resetsStoppingPropagationManager{vexel::ResetStage::Services,
                                                        &StoppingPropagationManager::resetForTests};
}  // namespace

}  // namespace nestora
