/*
 * Runs a dialog that may have no layout of its own: the constructor looks its key up among the
 * loaded layouts and falls back to one shared empty layout. It is shown either directly by start
 * or through the window queue by startQueued, which also sets the flag that makes close take an
 * entry off the queue and call up the next.
 */
#include "game/gui/dialogs/PlaceholderDialog.h"

#include "game/gui/ScreenSources.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

bool layoutLoaded(const std::string& key) {
    // A key such as "MENU" is looked up as "MENU_V" in portrait and "MENU_H" otherwise, but as it
    // stands in the social GUI.
    const std::string name = Config::isSocialGUI ? key : key + (Config::isPortrait ? "_V" : "_H");
    return ScreenSources::object(name) != nullptr;
}

}  // namespace

std::shared_ptr<const nlohmann::json> PlaceholderDialog::emptyLayout() {
    static const auto layout = std::make_shared<const nlohmann::json>(
        nlohmann::json{{"info", {{"totalF", 1}}}, {"data", {{"1", nlohmann::json::array()}}}});
    return layout;
}

PlaceholderDialog::PlaceholderDialog(std::string className, const std::string& layoutKey, bool modal)
    : BaseVexelDialog(layoutKey, layoutLoaded(layoutKey) ? nullptr : emptyLayout(), modal),
      className_(std::move(className)),
      ownLayout_(layoutLoaded(layoutKey)) {}

void PlaceholderDialog::start() {
    show(KEY_FINISH);
}

void PlaceholderDialog::startQueued(bool bringUp) {
    queued_ = true;
    auto self = std::dynamic_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    WindowMonitor::addStack(self, [weak] {
        if (auto dialog = std::dynamic_pointer_cast<PlaceholderDialog>(weak.lock())) dialog->show(KEY_FINISH);
    });
    if (bringUp) WindowMonitor::activedialog();
}

void PlaceholderDialog::close(std::function<void()> then) {
    // A dialog whose typeShow is already HIDE ignores the call, and that call's `then` is not run.
    if (typeShow == HIDE) return;
    auto closed = onClosed_;
    const bool leaveQueue = queued_;
    hide([closed, then, leaveQueue] {
        if (closed) closed();
        if (then) then();
        if (leaveQueue) {
            WindowMonitor::removeStack();
            WindowMonitor::activedialog();
        }
    });
}

void PlaceholderDialog::closeDialog() {
    close();
}

void PlaceholderDialog::onTouchHeader(const std::string& partName) {
    Log::add("[" + className_ + "] tapped " + partName);
}

}  // namespace nestora
