#pragma once
// One result of the friends' ribbon: photo, name, place, score and the send-life heart.

#include <cstdint>
#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/TopUserInfo.h"

namespace nestora {

/// "FRIENDS_ICON": shows a `TopUserInfo` at the state of its type ("player", "friend",
/// "invite"; an "empty" entry removes the icon). Its parts appear only once it has an entry,
/// the heart only while a life may be sent. With the touch area the whole icon takes the
/// finger through an invisible 110 x 150 rectangle named "mask".
class FriendsIcon : public BaseVexelDialog {
public:
    static inline const std::string KEY = "FRIENDS_ICON";
    static inline const std::string HEART = "BTN_FRIENDS_HEART";
    static constexpr double MASK_WIDTH = 110;
    static constexpr double MASK_HEIGHT = 150;
    /// Names longer than this show their first letters and "..".
    static constexpr size_t NAME_LETTERS = 9;

    /// `kind` 1 player, 2 friend, 3 empty, 4 invite (NaN when the part name carries none);
    /// `hostState` is the state of the screen that asks for it (none from map tiles).
    explicit FriendsIcon(double kind = 1, std::optional<std::string> hostState = KEY_FINISH);

    void setData(const TopUserInfo& entry, bool touchArea = false);
    /// Sends the icon's friend a life, once, when one may be sent.
    void redrawHeard();
    const std::optional<TopUserInfo>& user() const { return user_; }
    /// The name as the icon shows it.
    static std::string shortName(const std::string& name);

    /// The kind the factory gave (see the constructor).
    double type;
    /// The host's state label the factory gave.
    std::optional<std::string> state;
    uint32_t _type = 1;
    std::string _key;
    bool mask = false;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;

private:
    void shown();

    std::optional<TopUserInfo> user_;
};

}  // namespace nestora
