// The nursery's default way to the other screens.

#include "game/gui/DisplayManager.h"
#include "game/gui/vexel/FullscreenButtonHandler.h"
#include "game/mobile/GameScreen.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/Networks/ISocApiNetwork.h"
#include "game/statistics/MobileStats.h"
#include "game/tamagotchi/view/IPetScreens.h"

namespace nestora {

namespace {

// Forwards each request to the game's real screens and holds no state of its own, so one shared
// instance is enough.
class GamePetScreens final : public IPetScreens {
public:
    void openDialog(const std::string& key, Callback onClosed) override {
        auto record = std::make_shared<DialogData>();
        // The closing text is dropped, since callers here only need to know that the dialog
        // closed. An empty `onClosed` leaves the record's callback unset.
        if (onClosed) record->callback = [onClosed](const std::string&) { onClosed(); };
        DisplayManager::openDialog(key, record);
    }
    void hideDialog(const std::string& name) override { DisplayManager::hideDialog(name); }
    void hideMap(Callback done) override {
        if (auto* screen = GameScreen::getInstance()) {
            screen->hideMap(std::move(done), false);
        } else if (done) {
            // With no game screen there is nothing to hide, yet the continuation must still run:
            // the pet's first naming opens the nursery from it.
            done();
        }
    }
    void showMap() override {
        if (auto* screen = GameScreen::getInstance()) screen->showMap();
    }
    void addTutorial(int level, int step, std::shared_ptr<vexel::DisplayNode> target) override {
        DisplayManager::addTutorial(level, step, nullptr, std::move(target));
    }
    void showInviteWindow() override {
        // Fullscreen is left first, and this happens even when no social API is present.
        FullscreenButtonHandler::exitFullscreen();
        if (KroSocApi::api) KroSocApi::api->showInviteWindow();
    }
    void trackPayment(int price, const std::string& item) override { MobileStats::trackPayment(price, item); }
};

// A function-local static is built on first use, so installing does not depend on the order of
// static initialisation.
std::shared_ptr<IPetScreens>& installed() {
    static std::shared_ptr<IPetScreens> screens;
    return screens;
}

}  // namespace

IPetScreens& IPetScreens::get() {
    static GamePetScreens fallback;
    // Installing null brings the fallback back. Fetch the reference anew for each use, as a later
    // install() may release the object behind it.
    return installed() ? *installed() : fallback;
}

void IPetScreens::install(std::shared_ptr<IPetScreens> screens) {
    installed() = std::move(screens);
}

}  // namespace nestora
