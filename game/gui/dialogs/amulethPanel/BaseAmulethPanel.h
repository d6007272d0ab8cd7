#pragma once
// The amulet carousel: five amulets on a ring of six cards.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class Tween;
enum class Transition;
}  // namespace vexel

namespace nestora {

/// The amulet carousel ("AMULETH_PANEL"): cards "BTN_SHOP_AMULETS__1".."__6" on a ring turned by
/// dragging, flicking or the arrows. Card k (1 to 5) shows life, prosperity, regeneration,
/// visibility and strengthening; card 6 shows none. The front card decides the price, name and
/// description texts and what the buy buttons buy. The ring position `caruselPosition` is not
/// bounded; card i stands at position wrap(p + i) in [-1, 5], between the slots the panel
/// recorded from its layout when it first stood at "pause". Tweens run on the display list's
/// animator. With the empty card in front the texts are empty, the buy buttons hidden and a tap
/// on it names no amulet.
class BaseAmulethPanel : public BaseVexelDialog {
public:
    static constexpr int POS_NUM = 6;
    static constexpr int POS_MIN = -1;
    static constexpr int POS_MAX = 5;
    static constexpr int POS_CENTER = 2;
    static constexpr double DEFAULT_TIME = 0.5;
    static constexpr double MAX_DRAG_WAIT_TIME = 500;
    static constexpr double DRAG_MOVE_FACTOR = 0.01;
    static constexpr double DRAG_INERTION_FACTOR = 0.05;
    static const std::array<std::string, 5> amuleths;
    static const std::array<double, 6> alphas;

    /// One recorded place on the ring.
    struct Slot {
        double x = 0, y = 0, scale = 1, alpha = 1;
    };

    BaseAmulethPanel();

    double caruselPosition() const { return _caruselPosition; }
    /// Moves the ring and lays out every card again.
    void setCaruselPosition(double p);
    /// The amulet in front ("" while the empty card is in front).
    const std::string& currentItem() const { return _currentItem; }
    void setCurrentItem(const std::string& amulet);
    /// Buys the front amulet, or opens the egg shop and tries once more when it closes.
    void buyAmulet();
    bool clickEnabled() const { return _clickEnabled; }
    /// The tween turning the ring now, or null.
    const std::shared_ptr<vexel::Tween>& tweenCarusel() const { return _tweenCarusel; }
    /// Slot of position q (-1 to 5).
    const Slot& slot(int q) const { return _arrPos[static_cast<size_t>(q + 1)]; }

    /// Rounding of a ring position: 0 half away from zero, 1 ceiling, -1 floor.
    static double nearestIntValue(double p, int mode);
    /// Brings a position into [-1, 5] by whole turns of six.
    static double wrap(double q);

    std::function<void()> onCurrentItemSeted;
    std::function<void()> onAmuletBougth;
    bool buyAmuletDialogOnClick = false;
    std::string strBuyFrom;

    void hide(Callback callback = nullptr) override;
    void tick() override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    bool exceptionNamElements(const std::string& partName) override;
    void destructor() override;

private:
    void showed();
    std::shared_ptr<PartContainer> card(int n) const;
    std::optional<std::string> amuletOfCard(int n) const;
    void layoutRing();
    void refreshTexts();
    void refreshStates();
    void tweenTo(double target, double seconds, vexel::Transition transition);
    void stopTweening(bool snap);
    void onCardTouch(int n, const vexel::TouchEvent& event);
    void buyNow(const std::string& amulet);
    void validBuyAmulet();

    double _caruselPosition = 0;
    std::string _currentItem;
    std::array<Slot, 7> _arrPos{};
    bool slotsRecorded_ = false;
    bool _clickEnabled = false;
    double dragMoveTime = 0;
    int dragMoveLasfDiff = 0;
    bool buttonsWasMoved = false;
    std::shared_ptr<vexel::Tween> _tweenCarusel;
    std::optional<std::vector<Slot>> arrSpItemsPositions;
    std::vector<vexel::Subscription> cardTouches_;
};

}  // namespace nestora
