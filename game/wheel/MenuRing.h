#pragma once
// The wheel of fortune's dialog.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class RingSborka;

/// "showWheel" ("MENU_RING"): a queued modal dialog with the turning disc, the spin button and
/// one large bird chosen from frame 22 of the layout. The spin button counts only while the
/// disc stands and the dialog is shown; a further spin needs the price in eggs (else the egg
/// shop opens). Closing is refused while the disc turns and after a spin; "winInWheel" hides
/// the dialog and opens the prize dialog; closing unspun hands over to the start-up queue.
class MenuRing : public BaseVexelDialog {
public:
    static constexpr double alphaButton = 0.55;
    static constexpr int BIRD_FRAME = 22;
    /// Layout units from the title's top to the body's lower edge, with a margin: what a
    /// landscape window must show.
    static constexpr double LANDSCAPE_HEIGHT = 1000;

    MenuRing();

    /// Queues the dialog and brings the queue up.
    void start();

    /// The large bird shown ("" for none).
    std::string bird;
    /// `WheelController::money` when the dialog came up.
    bool money = false;
    /// The disc.
    std::shared_ptr<RingSborka> ring() const;
    /// The spin has been started from this dialog.
    bool spun() const { return spun_; }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    void closeDialog() override;
    void tick() override;
    void destructor() override;

private:
    void chooseBird();
    bool shownAndStill() const;
    void spin();
    void onWin();
    void closeRing();
    void hideThen(std::function<void()> next);

    bool spun_ = false;
    bool hiding_ = false;
    vexel::Subscription win_;
};

}  // namespace nestora
