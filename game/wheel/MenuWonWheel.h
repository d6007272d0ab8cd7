#pragma once
// The prize of a spin of the wheel.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

class FriendHelp;

/// "showMenuWonWheel" ("MENU_CHUDO_PRIZE"): the booked prize (`WheelController::objecWin`) with
/// its icon, name and text, and, when the gift offer applies (the jackpot, money, or a prize of
/// the free spin, with a friend outside the game), a friend to send a present to. Closing asks
/// the server for the profile, posts a jackpot, sends the present and opens the wheel again.
class MenuWonWheel : public BaseVexelDialog {
public:
    static constexpr int COUNT_TEXT = 13;

    MenuWonWheel();
    void start();

    /// The prize is the jackpot.
    bool jackpot = false;
    /// The gift offer applies.
    bool offer() const { return offer_; }
    /// The prize text shown.
    const std::string& prizeText() const { return prizeText_; }
    /// The friend slot, when shown.
    std::shared_ptr<FriendHelp> friendSlot() const;

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    void closeDialog() override;
    /// Every hide is the closing: the wheel opens again at its end.
    void hide(Callback onComplete = nullptr) override;

private:
    std::string makePrizeText() const;
    bool slotSelected() const;
    void setButtonLabel();
    void closePrize();

    nlohmann::json prize_;
    bool offer_ = false;
    bool closing_ = false;
    std::string prizeText_;
};

}  // namespace nestora
