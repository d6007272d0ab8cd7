/*
 * Keeps one atomic count of listener records, shared by tables of different listener types.
 */
#include "vexel/events/ListenerTable.h"

#include <atomic>

namespace vexel {

namespace {
std::atomic<std::int64_t> liveListeners{0};
}

std::int64_t liveListenerCount() {
    return liveListeners.load();
}

void detail::countListener(int delta) {
    liveListeners += delta;
}

}  // namespace vexel
