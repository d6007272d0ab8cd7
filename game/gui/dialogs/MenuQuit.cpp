/*
 * Asks whether to leave, with separate courses for a running level and for the map. start() fixes
 * the course in inLevel_, and quit() and close() follow it from then on. In a level the field is
 * stopped, the dialog closes, the field starts again and only then is the end of the game
 * announced. On the map the dialog goes through the queue, and quitting calls the application's
 * exit directly. The links to the field and the application are optional, and an unset one is
 * skipped.
 */
#include "game/gui/dialogs/MenuQuit.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogInterface/SystemDialogLinks.h"
#include "game/gui/dialogs/QueuedNotice.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/utils/LangData.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

bool isQuitButton(const std::string& part) {
    return part == MenuQuit::_BTN_GREY_QUIT || part == MenuQuit::_BTN_BLUE;
}
bool isStayButton(const std::string& part) {
    return part == MenuQuit::_BTN_CANCEL || part == MenuQuit::_BTN_CONTINUE;
}

}  // namespace

// Unscaled: the question keeps its design size, so a resized window shows what a fresh run at
// that size shows.
MenuQuit::MenuQuit() : BaseVexelDialog(KEY, nullptr, true, false) {}

void MenuQuit::start() {
    auto& links = SystemDialogLinks::get();
    // Read once and kept, so the closing matches the way the dialog was opened. With no inLevel
    // link the dialog behaves as on the map.
    inLevel_ = links.inLevel && links.inLevel();
    if (!inLevel_) {
        QueuedNotice::queue(*this);
        return;
    }
    if (links.stopField) links.stopField();
    show(KEY_PAUSE);
}

void MenuQuit::onTouchHeader(const std::string& partName) {
    if (isQuitButton(partName))
        quit();
    else if (isStayButton(partName))
        closeDialog();
}

void MenuQuit::closeDialog() {
    close();
}

void MenuQuit::quit() {
    if (closing_ || isDestroyed()) return;
    if (!inLevel_) {
        if (auto& exit = SystemDialogLinks::get().exitApplication) exit();
        return;
    }
    // The event is passed on as the follow-up, so it goes out after the closing has played and
    // startField has been called. needCheckWin travels with the reason in the event's data.
    close([] {
        VexelGlobalEventDispatcher::instance().dispatchEventWith(
            EngineEvents::LOOSE_GAME_END, false,
            nlohmann::json{{"reason", EngineEvents::USER_CLOSE_WINDOW}, {"needCheckWin", true}});
    });
}

void MenuQuit::close(std::function<void()> then) {
    if (closing_ || isDestroyed()) return;
    closing_ = true;
    if (!inLevel_) {
        // Only the queue's head is closed through QueuedNotice. One still waiting has no closing
        // to play, so it is taken out and torn down by hand below, and its follow-up runs at once.
        if (WindowMonitor::isHead(this)) return QueuedNotice::close(*this, std::move(then));
        // Closed before its turn came: it leaves the queue unseen.
        WindowMonitor::removeFromStack(this);
        // Keeps the object alive while its parent lets go of it and destructor() runs, since
        // members are still used after that.
        auto pin = shared_from_this();
        if (parent()) removeFromParent(false);
        if (!isDestroyed()) destructor();
        if (then) then();
        return;
    }
    // The follow-up is moved into the callback because close() has returned by the time the
    // closing ends. The field starts first, so the follow-up finds it running.
    hide([then = std::move(then)] {
        if (auto& start = SystemDialogLinks::get().startField) start();
        if (then) then();
    });
}

void MenuQuit::onNewElementAdded(const std::string& partName) {
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "quit", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == LOGO) {
        auto holder = part(partName);
        auto logo = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr;
        if (!logo) return;
        const auto& language = ScreenSources::get().currentLang;
        const bool russian = language && language() == LangData::RU;
        // Russian uses the second frame, index 1, if the clip has one. Other languages, an unset
        // language source or a one-frame clip give frame 0. pause() then holds the clip there.
        logo->setCurrentFrame(russian && logo->numFrames() > 1 ? 1 : 0);
        logo->pause();
    }
}

std::vector<BaseConstructor::NodePtr> MenuQuit::getTextFieldForAJellyButton(const std::string& partName) {
    // A part that is neither a quit nor a stay button yields null and so an empty list; a label
    // missing from the layout does the same.
    const char* label = isQuitButton(partName) ? "TEXT_OK" : isStayButton(partName) ? "TEXT_CANCEL" : nullptr;
    if (!label) return {};
    if (auto text = part(label)) return {text};
    return {};
}

void MenuQuit::RotateDlg() {
    if (auto& drop = ScreenSources::get().removeDialogEffects) drop(*this);
}

}  // namespace nestora
