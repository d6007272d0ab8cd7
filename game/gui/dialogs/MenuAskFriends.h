#pragma once
// The browser layout's dialog for asking friends for a life, for help with the next location,
// or for inviting them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class FriendIconForAsk;
class NestoraFriendIconForAsk;

/// A grid of 12 friend slots (4 a line) over two lists: friends who play and friends of the
/// network who do not. With the playing friends shown outside the browser networks it is in
/// checkbox mode (tick friends, select all, the ask button); otherwise every friend has an ask
/// button of their own, which hands that one friend to the opener's callback. The request type
/// decides the first list and which friends are locked. The dialog sends nothing itself.
class MenuAskFriends : public BaseVexelDialog {
public:
    using AskCallback = std::function<void(const std::vector<SocApiUser>& friends)>;

    static inline const std::string KEY = "MENU_ASK_FRIENDS";
    static constexpr int ITEMS_ON_SCREEN = 12;
    static constexpr int NUM_IN_LINE = 4;
    static constexpr int SOCIAL_FRIENDS = 1;
    static constexpr int NESTORA_FRIENDS = 2;
    static constexpr double sliderYMin = -80;
    static constexpr double sliderYMax = 160;
    static inline const std::string SLOT_HEAD = "FRIEND_GREY_ICON__";
    static inline const std::string KNOB = "BLOCK_BUBBLE_BLUE2";

    /// The request type of the dialog now open.
    static inline int _typeHelp = 0;

    MenuAskFriends(int typeHelp, AskCallback callback);
    ~MenuAskFriends() override;

    /// Shows the dialog to "pause", then its first list.
    void start();

    int typeShowFriends() const { return _typeShowFriends; }
    /// Rebuilds the listed and locked ids for that list (the choice starts empty).
    void setTypeShowFriends(int list);
    /// Checkbox mode: the playing friends shown outside the browser networks.
    bool checkboxMode() const;

    bool selectAll() const { return _selectAll; }
    void setSelectAll(bool flag, bool applyToChoice = true);
    /// Every listed friend who is not locked is chosen.
    bool isAllChecked() const;

    int scrollPosition() const { return _scrollPosition; }
    void setScrollPosition(int position);
    int scrollMin() const { return 0; }
    int scrollMax() const;
    /// The knob's y for the current position.
    double knobY() const;
    void onWheel(double delta);

    const std::vector<std::string>& listedIds() const { return _arrAllIds; }
    const std::vector<std::string>& lockedIds() const { return _arrLockedIds; }
    const std::vector<std::string>& selectedIds() const { return _arrSelectedIds; }
    bool showGUIScroll() const { return showGUIScroll_; }
    bool validCloseClickOneFriend() const { return validCloseClickOneFriend_; }
    /// The chosen friends of the shown list, in list order, without those locked for the type.
    std::vector<SocApiUser> getSelectedFriendOnType() const;
    /// The icon of slot n (1 to 12), or null.
    std::shared_ptr<FriendIconForAsk> slotIcon(int slot) const;

    void closeDialog() override;
    void hide(Callback callback = nullptr) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void onTouchHeaderObject(vexel::DisplayNode& object) override;
    void destructor() override;

private:
    void showList(bool firstShow);
    void placeIcons(bool firstShow);
    void updateCurrentAvatar(int slot);
    void updateAllSlots();
    void showScrollWidgets();
    void showModeControls();
    void moveKnob();
    void switchTab(int list);
    void onIconChecked(NestoraFriendIconForAsk& icon);
    void onAskOne(const SocApiUser& user);
    void onKnobTouch(const vexel::TouchEvent& event);
    void retryConnection();
    bool isOwnPart(const vexel::DisplayNode& object, const std::string& partName) const;

    AskCallback _callback;
    int _typeShowFriends = 0;
    std::vector<std::string> _arrAllIds;
    std::vector<std::string> _arrLockedIds;
    std::vector<std::string> _arrSelectedIds;
    bool _selectAll = false;
    int _scrollPosition = 0;
    bool _dragging = false;
    bool showGUIScroll_ = false;
    bool isFirst = true;
    bool validCloseClickOneFriend_ = true;
    bool hiding_ = false;
    vexel::Subscription wheel_;
    vexel::Subscription knobTouch_;
};

}  // namespace nestora
