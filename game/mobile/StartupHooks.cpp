/*
 * Binds the start-up's settable calls to the dialog manager, the dialog queue, the wheel, the
 * tutorial, the field and the server connection. defaults() builds a complete table, instance()
 * holds the one shared copy whose entries may be overwritten singly, and reset() puts a fresh
 * table over it. The registration at the end hands reset() to the test reset of the Services
 * stage, so replaced entries do not leak into the next test.
 */
#include "game/mobile/StartupHooks.h"

#include "game/gameplay/Field.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/dialogs/elements/IngameSetup.h"
#include "game/gui/map/MapSetup.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/net/Connection.h"
#include "game/wheel/WheelController.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {

StartupHooks defaults() {
    StartupHooks h;
    h.openDialog = [](const std::string& key) { DisplayManager::openDialog(key); };
    h.countWindows = [] { return DisplayManager::countWindows(); };
    h.closeLastDialog = [] { DisplayManager::closeLastDialog(); };
    h.countQueuedWindows = [] { return WindowMonitor::countOpenWindows(); };
    h.hideQueuedWindow = [] { WindowMonitor::hideDialog(); };
    h.playWindowShown = [] {
        // exists() has to come first: without a manager the answer is false and getInstance() is
        // not reached.
        return DisplayManager::exists() && DisplayManager::getInstance().playWindow != nullptr;
    };
    h.addPlayWindow = [](int32_t location, int32_t level) {
        DisplayManager::getInstance().addPlayWindow(location, level);
    };
    // Without a configuration the wheel is not offered either (logged once).
    h.wheelSpinUsed = [] {
        auto& wheel = WheelController::getInstance();
        // With `money` set the answer is already true and checkConfiguration() is not called.
        return wheel.money || !wheel.checkConfiguration();
    };
    h.tutorialShown = [] { return TutorialBase::instance && TutorialBase::instance->holdsBackKey(); };
    h.settingsPanelShown = [] { return MapSetup::isShowed || IngameSetup::isShow; };
    h.fieldPresent = [] { return Field::instance() != nullptr; };
    h.fieldPaused = [] {
        auto field = Field::instance();
        // No field counts as paused, so false also tells the caller that a field is present.
        return !field || field->pause();
    };
    h.stopField = [] {
        if (auto field = Field::instance()) field->stop();
    };
    h.startField = [] {
        if (auto field = Field::instance()) field->start();
    };
    h.changeDebugId = [] {
        if (auto field = Field::instance()) field->changeDebugId();
    };
    h.updateMsg = [] { Connection::updateMsg(); };
    h.debugOpenLevel = [](int32_t n) { Connection::debugOpenLevel(n); };
    h.debugMoney = [] { Connection::debugMoney(); };
    h.debugLife = [] { Connection::debugLife(); };
    h.cheatBooster = [](int32_t id, const std::string& setVal) {
        Connection::cheatBooster(std::to_string(id), setVal);
    };
    h.resetConnection = [] { Connection::reset(); };
    return h;
}

}  // namespace

StartupHooks& StartupHooks::instance() {
    static StartupHooks hooks = defaults();
    return hooks;
}

void StartupHooks::reset() {
    // Assigned in place, so references taken from instance() stay valid and see the defaults
    // again.
    instance() = defaults();
}

namespace {
const vexel::TestReset resetsStartupHooks{vexel::ResetStage::Services, &StartupHooks::reset};
}  // namespace

}  // namespace nestora
