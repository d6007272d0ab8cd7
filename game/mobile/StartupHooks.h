#pragma once
// The places where the start-up, the lifecycle, the root screen and the debug panels call
// neighbours that are not built yet. Each entry names the call it stands for; the start-up
// calls the neighbour directly once it exists, and the entry goes.

#include <cstdint>
#include <functional>
#include <string>

namespace nestora {

/// Settable calls with harmless defaults. reset() restores the defaults (tests).
struct StartupHooks {
    // The dialog manager (DisplayManager) and the dialog queue (WindowMonitor); tests replace them.
    std::function<void(const std::string&)> openDialog;   // DisplayManager::openDialog
    std::function<int()> countWindows;                    // DisplayManager::countWindows
    std::function<void()> closeLastDialog;                // DisplayManager::closeLastDialog
    std::function<int()> countQueuedWindows;              // WindowMonitor::countOpenWindows
    std::function<void()> hideQueuedWindow;               // WindowMonitor::hideDialog
    std::function<bool()> playWindowShown;                // DisplayManager::getInstance().playWindow
    std::function<void(int32_t, int32_t)> addPlayWindow;  // DisplayManager::addPlayWindow(location, level)
    // What the start-up queue of the root screen asks.
    std::function<bool()> wheelSpinUsed;  // WheelController::getInstance().money
    // What the Back key asks, in its order.
    std::function<bool()> tutorialShown;       // TutorialBase::instance
    std::function<bool()> settingsPanelShown;  // MapSetup::isShowed, IngameSetup::isShow
    // The running level's field (Field::instance).
    std::function<bool()> fieldPresent;   // a level is on the field
    std::function<bool()> fieldPaused;    // Field::pause
    std::function<void()> stopField;      // Field::stop
    std::function<void()> startField;     // Field::start
    std::function<void()> changeDebugId;  // Field::changeDebugId
    // Game-server commands of the lifecycle and the cheat panel (connected; tests replace them).
    std::function<void()> updateMsg;                                // Connection::updateMsg
    std::function<void(int32_t)> debugOpenLevel;                    // Connection::debugOpenLevel
    std::function<void()> debugMoney;                               // Connection::debugMoney
    std::function<void()> debugLife;                                // Connection::debugLife
    std::function<void(int32_t, const std::string&)> cheatBooster;  // Connection::cheatBooster
    std::function<void()> resetConnection;                          // Connection::reset

    static StartupHooks& instance();
    static void reset();
};

}  // namespace nestora
