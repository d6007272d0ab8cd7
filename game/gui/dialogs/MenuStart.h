#pragma once
// The dialog between the map and a level: the level's goals, stars and shops, and play.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogInterface/IStartGame.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/boosterPanel/BoosterStripSlot.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The level start dialog. It waits in the dialog queue, opens to "pause" and shows the level
/// number, its goals, the points of the next star to win and the stars won. Play starts the
/// level when a life is left, else it steps aside for the no-lives dialog; the booster and
/// amulet carousels step aside for their shops the same way, and the queue brings the dialog
/// back. Destroying it empties the dialog queue.
class MenuStart : public BaseVexelDialog, public IStartGame {
public:
    /// Layout units from the title's top to the amulet carousel's lower edge, with a margin:
    /// what a landscape window must show (a 4:3 one at the dialog scale shows fewer).
    static constexpr double LANDSCAPE_HEIGHT = 810;

    MenuStart(int32_t location, int32_t level);

    /// Queues the dialog with its show request and ends a tutorial overlay that is up.
    void start();
    /// Releases the level record, empties the queue, closes and starts the level.
    void initGame() override;
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void login() override;
    void destructor() override;

    int32_t location;  // from 1
    int32_t level;     // in its location, 1 to 15
    const std::shared_ptr<LevelInfo>& levelInfo() const { return levelInfo_; }
    /// Set on destruction: a show request that comes later does nothing.
    bool destroyed() const { return isDestroyed(); }
    /// Whether the dialog hears booster taps of its carousel now.
    bool listensForBoosters() const { return buyBooster_.active(); }

private:
    void showRequest();
    void play();
    // Stepping aside: the dialog leaves the queue's head for a dialog that sells something and
    // comes back through its own show request; meanwhile it slides out, staying on the stage.
    void waitForNoLivesDialog();
    void waitForShop(const std::string& key, DialogDataPtr record);
    void slideOut();
    std::function<void()> showAgain();
    void onBuyBooster(const std::string& type);
    void onBuyAmulet(const std::string& name);
    void releaseLevelInfo();
    int32_t starsWon() const;

    std::shared_ptr<LevelInfo> levelInfo_;
    bool closing_ = false;
    vexel::Subscription buyBooster_;
    std::vector<vexel::Subscription> amulets_;
    BoosterStripSlot boosters_;
};

}  // namespace nestora
