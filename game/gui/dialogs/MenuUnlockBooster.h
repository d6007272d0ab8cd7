#pragma once
// The notice of a booster unlocked by the player's progress.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// "MENU_BUY_BUSTER": a booster just unlocked and granted for free. Online its pink button tells
/// friends with a wall post and the notice closes when the post is done; offline it reads
/// "continue" and closes at once. After a share has started, further shares and the dim layer
/// are ignored (a post refused for a bad booster id leaves the notice until it is closed).
/// The opener's callback runs once, when the closing has played.
class MenuUnlockBooster : public BaseVexelDialog {
public:
    static inline const std::string _TEXT_TALK = "TEXT_TALK";
    static inline const std::string _TEXT_BUY = "TEXT_BUY_11";
    static inline const std::string _BTN_SHARE_CONTINUE = "BTN_PINK";
    static inline const std::string _BTN_CLOSE = "BTN_CLOSE_BODY";

    MenuUnlockBooster(std::optional<std::string> boosterName, DialogData::Callback callback = nullptr);

    /// Plays in up to "pause".
    void start();
    void closeDialog() override { hide(); }
    void hide(Callback onCompleted = nullptr) override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void destructor() override;

    const std::string& boosterName() const { return _boosterName; }
    const std::string& boosterId() const { return _boosterId; }
    /// A share has started.
    bool sharing() const { return sharing_; }

    DialogData::Callback callBack;

private:
    void share();

    std::string _boosterName;
    std::string _title;
    std::string _boosterId;
    bool sharing_ = false;
    bool hiding_ = false;
};

}  // namespace nestora
