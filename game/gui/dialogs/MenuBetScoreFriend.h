#pragma once
// The notice that the player's new result on a level beats a friend's.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class DelayedCall;
}

namespace nestora {

/// "MENU_BET_FRIEND": the player and the passed friend (`User.lastLevelPassedFriend`) with their
/// places and scores in the level's result list, and a share button that posts the beaten
/// record on the friend's wall. It shows at once (the won-level dialog's queue entry is still at
/// the head); when it has hidden it runs the won-level continuation and drops that entry.
/// A share hides it when the post reports done, when the network reports the post failed
/// ("fail_api_connect"), or `SHARE_TIMEOUT_MS` after the share began, whichever comes first.
class MenuBetScoreFriend : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_BET_FRIEND";
    static constexpr double SHARE_TIMEOUT_MS = 15000;

    /// A place (from 1) and a score in the level's result list; place 0 when not listed.
    struct Entry {
        int32_t position = 0;
        int32_t score = 0;
    };

    explicit MenuBetScoreFriend(DialogData::Callback callback);

    /// Shows the dialog (called by the dialog manager once it owns the dialog).
    void start();
    void closeDialog() override;
    /// Plays the hide, then the continuation and the queue step; a function passed is not called.
    void hide(Callback callback = nullptr) override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void tick() override;
    void destructor() override;

    std::string EGG_GOLD() const;
    static inline const std::string EGG_GREY = "EGG_GREY_1";

    DialogData::Callback callback;
    const std::string& passedFriend() const { return _passedFriend; }
    const std::optional<SocApiUser>& friendRecord() const { return _friend; }
    Entry myData, friendData;
    bool isInternet = false;
    bool hiding() const { return hiding_; }

private:
    void share();
    void hideAfterShare();
    void setText(const std::string& partName, const std::string& value, const std::string& mode);
    /// Without a connection the continue button and its label stand where the share row is.
    void followShareRow();

    std::string _passedFriend;
    std::optional<SocApiUser> _friend;
    bool hiding_ = false;
    bool hidden_ = false;
    vexel::Subscription postFailed_;
    std::shared_ptr<vexel::DelayedCall> shareTimeout_;
};

}  // namespace nestora
