#pragma once
// The gold card of a friend's result that some layouts carry.

#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/TopUserInfo.h"

namespace nestora {

/// "FRIEND_ICON_GOLD1" / "FRIEND_ICON_GOLD2": shows nothing until it is given an entry (the
/// ribbon gives none, so the cards it carries stay empty). Given one, it plays the state of
/// the entry's type and sends a life by its heart as a ribbon icon does; its invite buttons
/// do nothing.
class FriendIconGold2 : public BaseVexelDialog {
public:
    explicit FriendIconGold2(std::string layoutKey);

    void setData(const TopUserInfo& entry);
    void redrawHeard();
    const std::optional<TopUserInfo>& user() const { return user_; }

    /// The part name it was built for, also its layout key.
    std::string layoutKey;
    std::string nomberFrame;

    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    std::optional<TopUserInfo> user_;
};

}  // namespace nestora
