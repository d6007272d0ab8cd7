#pragma once
// The dialog of a won level.

#include <cstdint>
#include <memory>
#include <string>

#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

class Salute;

/// The won dialog: the level number, the final score, the stars, the goals with the score
/// mark, share and continue. A three-star win fires the salute (not on low-end devices). Its
/// hide runs the follow-up chain: the booster unlocked by the new level, the long-time-no-
/// purchase offer, the overtaken friend, else the level screen's callback, once.
class MenuWon : public BaseVexelDialog {
public:
    /// The index into the star thresholds of the score target shown; set by the dialog manager
    /// before construction.
    static inline int32_t index = 0;
    /// The continue button's place once the share button is shown beside it.
    static constexpr double CONTINUE_X_WITH_SHARE = -150;

    MenuWon(std::shared_ptr<LevelInfo> levelInfo, DialogData::Callback callback, int32_t stars,
            std::string passedFriend = "", bool reward = false);

    /// Opens the dialog: plays it to "pause", the melody, the analytics of the win.
    void start();
    /// Close and continue: announces "menuWonClose", then hides with the follow-up chain.
    void closeDialog() override;
    /// Hides with the follow-up chain; the completion runs at its end.
    void hide(Callback completion = nullptr) override;
    void onTouchHeader(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void tick() override;
    void login() override;
    void destructor() override;

    std::shared_ptr<LevelInfo> levelInfo;
    DialogData::Callback callback;
    int32_t stars;
    std::string passedFriend;  // the overtaken friend's id, empty for none
    bool reward;               // the level paid out its reward (kept; nothing reads it)

    const std::shared_ptr<Salute>& salute() const { return salute_; }
    bool hiding() const { return hiding_; }

private:
    void showed();
    void share();
    void reportWin();
    void placeButtons(bool withShare);

    std::shared_ptr<Salute> salute_;
    bool hiding_ = false;
    bool loggedIn_ = false;
};

}  // namespace nestora
