#pragma once
// The bonus tasks of the VK browser edition.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class DelayedCall;
}

namespace nestora {

class FriendHelp;

/// "buy_bonus" ("MENU_BONUSES"): four social tasks (join the group, like the game, tell
/// friends or set a status, three invited friends) and their one-time reward. When the layout
/// has played, a check pass asks the network and the server about each task in turn, brings
/// the parts up to date after each, and is run again five minutes after it ends while the
/// reward is not yet due. The reward button takes the reward only in the state 1. The state
/// (0 open, 1 done, 2 taken) comes from the server except where the status completes the tasks
/// and where the reward is taken.
class MenuBonuses : public BaseVexelDialog {
public:
    static constexpr int N_QUESTS = 4;
    static constexpr double RECHECK_TIMEOUT = 5 * 60 * 1000;
    static inline const std::string BTN_SET_OK_STATUS_GREEN = "BTN_GREEN__3";
    static inline const std::string BTN_SET_OK_STATUS_GREY = "BTN_GREY__3";
    /// The game's page on Odnoklassniki that the status names (a setting).
    static inline std::string okGamePage = "https://ok.ru/game/nestora";
    static inline const std::string STATUS_TEXT = "Друзья, давайте спасать птенцов вместе в игре";

    MenuBonuses();
    void start();

    /// Entry 0 the state, entries 1 to 4 the tasks (group, like, tell or status, three friends).
    std::array<std::optional<int>, N_QUESTS + 1> arrQuests;
    std::vector<std::string> arrFriendsIds;
    /// A check pass is waiting for the next profile update.
    bool waitsForUser() const { return static_cast<bool>(funcOnUsrUpdate); }
    bool recheckSet() const { return static_cast<bool>(hTimer); }

    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    void closeDialog() override;
    void destructor() override;

    /// Runs a check pass from its first step.
    void checkCompleteQuests();

private:
    bool onOk() const;
    int state() const { return arrQuests[0].value_or(0); }
    bool done(int task) const { return arrQuests[static_cast<size_t>(task)].value_or(0) == 1; }
    bool allDone() const;
    void runStep(int step);
    void stepDone(int step, int value);
    void friendsStepDone();
    void waitForUser(std::function<void()> then);
    void updateParts();
    void showPart(const std::string& name, bool shown);
    void fillFriendSlots();
    void takeReward();
    void setStatus();
    void closeBonuses();

    std::shared_ptr<vexel::DelayedCall> hTimer;
    std::function<void()> funcOnUsrUpdate;
    std::vector<std::shared_ptr<vexel::DelayedCall>> rewardCalls_;
    vexel::Subscription userUpdated_;
    int pass_ = 0;
    bool closing_ = false;
};

}  // namespace nestora
