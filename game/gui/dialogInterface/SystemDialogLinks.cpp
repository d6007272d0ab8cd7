/*
 * Connects the system dialogs to the running level, the map, the application and the platform
 * services through one shared table of functions. The field and the screen are fetched at the
 * moment of a call, and a missing one makes that call do nothing. The table is made at the first
 * get(), and replaced entries last until resetForTests rebuilds the defaults.
 */
#include "game/gui/dialogInterface/SystemDialogLinks.h"

#include "game/gameplay/Field.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/mobile/Config.h"
#include "game/mobile/GameScreen.h"
#include "game/net/UrlManager.h"
#include "game/statistics/KroStatistics.h"
#include "game/utils/CorvaCoreMobile.h"
#include "vexel/runtime/Lifecycle.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/SystemServices.h"

namespace nestora {

namespace {

SystemDialogLinks gameLinks() {
    SystemDialogLinks links;
    links.inLevel = [] { return Config::isIngame; };
    links.stopField = [] {
        if (auto field = Field::instance()) field->stop();
    };
    links.startField = [] {
        if (auto field = Field::instance()) field->start();
    };
    links.exitApplication = [] { vexel::Lifecycle::instance().requestExit(); };
    links.showMap = [] {
        if (auto* screen = GameScreen::getInstance()) screen->showMap();
    };
    links.startLevelNextFrame = [](int32_t location, int32_t level) {
        // The numbers are captured by value because the queued function can run after this call
        // has returned.
        auto start = [location, level] {
            // Asked when the start runs, since the manager may be gone by then.
            if (DisplayManager::exists()) DisplayManager::getInstance().addPlayWindow(location, level);
        };
        // Without a queue in ScreenSources the level starts inside this very call, not a frame
        // later.
        if (auto& queue = ScreenSources::get().addSingleExecFunc)
            queue(start);
        else
            start();
    };
    links.isInternet = [] { return CorvaCoreMobile::instance().checkInternetConnect(); };
    links.openStorePage = [] { return vexel::SystemServices::instance().openUrl(UrlManager::appInStore()); };
    links.nativeMessage = [](const std::string& title, const std::string& text, const std::string& button) {
        CorvaCoreMobile::instance().showModalDialogMessage(title, text, button);
    };
    links.trackCustom = [](const std::string& event) { KroStatistics::trackCustom(event); };
    return links;
}

}  // namespace

SystemDialogLinks& SystemDialogLinks::get() {
    static SystemDialogLinks links = gameLinks();
    return links;
}

void SystemDialogLinks::resetForTests() {
    get() = gameLinks();
}

namespace {
const vexel::TestReset resetsSystemDialogLinks{vexel::ResetStage::Services,
                                               &SystemDialogLinks::resetForTests};
}  // namespace

}  // namespace nestora
