#pragma once
// The dialog between a player without lives and the next level.

#include <string>
#include <vector>

#include "game/figures/TimerLife.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// "MENU_NO_LIVES": the countdown to the next life, a full refill of lives for the server's
/// price, the life amulet (12 lives) while the player lacks it, and asking friends for lives.
/// It waits its turn in the dialog queue. A refill bought here while a start or level-failed
/// dialog waits in the queue starts that level at once; the amulet bought directly brings the
/// start dialog back instead. Too few eggs open the egg shop, and the purchase is tried again
/// when the shop closes.
class MenuNoLives : public BaseVexelDialog {
public:
    /// Layout units from the title's top to the body's lower edge, with a margin: what a
    /// landscape window must show.
    static constexpr double LANDSCAPE_HEIGHT = 1000;

    MenuNoLives();

    /// Queues the dialog; it plays in when its entry is the queue's head.
    void start();
    void closeDialog() override;
    void login() override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    bool exceptionNamElements(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void destructor() override;

    bool bigLife = true;
    std::vector<SocApiUser> _allFriends;
    std::vector<std::string> elemHide;

    /// The chosen friends (records with "network_id") are asked for a life.
    static void onFriendChosen(const nlohmann::json& friends);

private:
    void showed();
    void buyLife();
    void buyAmulet();
    void afteBuyEggForLives();
    void afteBuyEggForAmulet();
    void valdStartGame();
    void hellp();
    /// Plays the closing frames once, then runs `then`.
    void closeWith(Callback then);
    static int32_t amuletPrice();

    bool closing_ = false;
    LifeTextRef timerText_;
};

}  // namespace nestora
