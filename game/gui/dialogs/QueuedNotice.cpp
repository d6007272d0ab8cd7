/*
 * Puts a dialog's show into the window queue and, once its closing has ended, runs the caller's
 * callback before the next entry is called up.
 */
#include "game/gui/dialogs/QueuedNotice.h"

#include "game/gui/utils/WindowMonitor.h"

namespace nestora {

void QueuedNotice::queue(BaseVexelDialog& dialog) {
    auto self = std::static_pointer_cast<BaseConstructor>(dialog.shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        auto notice = weak.lock();
        // The weak pointer can be empty by the time the entry's turn comes.
        if (!notice || notice->isDestroyed() || notice->typeShow == BaseConstructor::HIDE) return;
        notice->show(BaseConstructor::KEY_PAUSE);
    });
    WindowMonitor::activedialog();
}

void QueuedNotice::close(BaseVexelDialog& dialog, std::function<void()> then) {
    dialog.hide([then] {
        if (then) then();
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

}  // namespace nestora
