#pragma once
// The dialog of a finished location, or of the game's last level.

#include <cstdint>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// Layout "MENU_CITY_COMPLETED" in two types: a location completed (the new location's name)
/// and the last level of the game. It waits in the dialog queue; share posts to the player's
/// wall when the device is reachable (taken once at construction), else opens the no-connection
/// tip. When it has closed it announces "animaionStarsComplite", on which the map moves on.
class MenuCityCompleted : public BaseVexelDialog {
public:
    static constexpr int32_t LastLeveInGamme = 1;
    static constexpr int32_t LastLevelInLocation = 2;

    explicit MenuCityCompleted(int32_t type = LastLevelInLocation);

    /// Queues the dialog and brings the queue up (the dialog manager calls it once built).
    void start();
    void closeDialog() override;
    /// Plays the hide animation, then the closing steps; a completion passed here is not run.
    void hide(Callback callback = nullptr) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void login() override;

    int32_t type;
    bool reachable;

private:
    void share();
    void showOnlineParts(bool online);
    void afterClosing();

    bool hiding_ = false;
};

}  // namespace nestora
