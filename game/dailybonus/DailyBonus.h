#pragma once
// The daily bonus dialog.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace vexel {
class FrameClip;
}

namespace nestora {

class FriendHelp;

/// "DAILY_BONUS" ("MENU_DAILY_BONUS"): the five day cards and a choice between telling friends
/// on the wall and inviting a friend who does not play. Without such a friend the choice stays
/// on telling. Its button acts on the choice and closes; closing hands over to the start-up
/// queue. Nothing in the game opens it: it is reached by its key.
class DailyBonus : public BaseVexelDialog {
public:
    /// The choice clip's frames: invite a friend (the start), tell friends.
    static constexpr int _PICK_UP = 1;
    static constexpr int _TELL = 0;
    /// Layout units of the body and the login panel beside it, with margins: what a landscape
    /// window must show side by side.
    static constexpr double LANDSCAPE_WIDTH = 1060;

    DailyBonus();
    void start();

    /// The choice clip's frame (`_PICK_UP` or `_TELL`).
    int choice() const;
    std::shared_ptr<FriendHelp> friendSlot() const;

    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void validCloseDialog(const vexel::TouchEvent& event) override;
    void closeDialog() override;
    void login() override;
    void log_out() override;

private:
    /// The login panel "FB_CONNECT" stands only while the game is online.
    void showLoginPanelWhileOnline();
    std::shared_ptr<vexel::FrameClip> choiceClip() const;
    void setChoice(int frame);
    void showed();
    void act();
    void closeBonus();

    bool locked_ = false;
    bool closing_ = false;
};

}  // namespace nestora
