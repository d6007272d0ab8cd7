/*
 * Keeps dialogs in a queue and shows them one at a time. addStack appends an entry, activedialog
 * runs the head's callback and shows its dialog, and removeStack drops the head, after which the
 * caller has to call activedialog again for the next one. The shared _activeDialog flag records
 * that the head is already up, so repeated activedialog calls do not run its callback twice. When
 * a removal leaves the queue empty, a global event is sent.
 */
#include "game/gui/utils/WindowMonitor.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/dialogInterface/IStartGame.h"
#include "game/gui/dialogs/BaseConstructor.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void WindowMonitor::addStack(const std::shared_ptr<BaseConstructor>& dialog, Callback callback) {
    _displayWindow.push_back({dialog, std::move(callback)});
    // Only a first entry clears the flag; clearing it for later ones would make the next
    // activedialog run the callback of a head that is already up.
    if (_displayWindow.size() == 1) _activeDialog = false;
}

void WindowMonitor::hideAllButHead() {
    for (size_t i = 1; i < _displayWindow.size(); ++i)
        if (auto dialog = _displayWindow[i].dialog.lock()) dialog->setVisible(false);
}

void WindowMonitor::activedialog() {
    if (_activeDialog) {
        hideAllButHead();
        return;
    }
    // Set before the callback runs, so an activedialog call from inside the callback takes the
    // short path above instead of running it again.
    _activeDialog = true;
    if (_displayWindow.empty()) return;
    // The callback may change the queue: copy it out and read the head again afterwards.
    if (auto callback = _displayWindow.front().functionCallback) callback();
    if (_displayWindow.empty()) return;
    if (auto head = _displayWindow.front().dialog.lock()) {
        head->setVisible(true);
        if (head->dialog()) head->dialog()->setTouchable(true);
        head->setCurFrame(1);
    }
    hideAllButHead();
}

void WindowMonitor::removeStack() {
    if (!_displayWindow.empty()) _displayWindow.erase(_displayWindow.begin());
    _activeDialog = false;
    if (_displayWindow.empty()) broadcastClear();
}

// Behind the head, only the first matching entry goes: with A, B, B queued, removing B leaves A,
// B. The flag stays as it is, since the head has not changed.
void WindowMonitor::removeFromStack(const BaseConstructor* dialog) {
    if (isHead(dialog)) return removeStack();
    for (auto it = _displayWindow.begin(); it != _displayWindow.end(); ++it) {
        if (it->dialog.lock().get() != dialog) continue;
        _displayWindow.erase(it);
        return;
    }
}

bool WindowMonitor::isHead(const BaseConstructor* dialog) {
    return !_displayWindow.empty() && _displayWindow.front().dialog.lock().get() == dialog;
}

void WindowMonitor::removeAll() {
    _displayWindow.clear();
    _activeDialog = false;
    broadcastClear();
}

void WindowMonitor::broadcastClear() {
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLEAR_ALL_WINDOS_MONITOR);
}

int WindowMonitor::colOpenWindows() {
    return static_cast<int>(_displayWindow.size());
}

std::shared_ptr<BaseConstructor> WindowMonitor::getDialogBuyName(const std::string& layoutKey) {
    for (const auto& entry : _displayWindow)
        if (auto dialog = entry.dialog.lock())
            if (dialog->dialogKey == layoutKey) return dialog;
    return nullptr;
}

IStartGame* WindowMonitor::getDialogForStartGame() {
    // The order of the keys sets the priority, not the order in the queue. The returned pointer
    // does not own the dialog, so it is valid only while something else keeps the dialog alive.
    for (const char* key : {"MENU_START", "MENU_LEVEL_FAILED"})
        if (auto* start = dynamic_cast<IStartGame*>(getDialogBuyName(key).get())) return start;
    return nullptr;
}

void WindowMonitor::hideDialog() {
    if (_displayWindow.empty()) return;
    // The locked pointer keeps the dialog alive through both calls, even if closing it releases
    // its other owners.
    auto dialog = _displayWindow.back().dialog.lock();
    if (!dialog) return;
    dialog->closeDialog();
    // Read after closeDialog, so a dialog that closing has already set to HIDE is not hidden a
    // second time.
    if (dialog->typeShow != BaseConstructor::HIDE) dialog->hide();
}

void WindowMonitor::resetForTests() {
    _displayWindow.clear();
    _activeDialog = false;
}

namespace {
const vexel::TestReset resetsWindowMonitor{vexel::ResetStage::Services, &WindowMonitor::resetForTests};
}  // namespace

}  // namespace nestora
