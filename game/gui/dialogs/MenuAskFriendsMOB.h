#pragma once
// The mobile dialog that asks friends who play for lives.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class InvateBlock;

/// "MENU_ASK_FRIENDS" of the mobile layouts: the invite block's list of friends, a select-all
/// button with its mark, and an Ask button shown while any row is chosen. Ask sends one request
/// to every chosen friend and closes; the dim layer does not close it.
class MenuAskFriendsMOB : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_ASK_FRIENDS";
    /// Layout units from the title's top to the body's lower edge, with a margin: what a
    /// landscape window must show.
    static constexpr double LANDSCAPE_HEIGHT = 860;

    MenuAskFriendsMOB();

    /// Shows the dialog (called by the dialog manager once it owns the dialog).
    void start();
    /// The Back key's close step: nothing, the manager then hides the dialog.
    void closeDialog() override {}
    /// Plays the hide, then the dialog queue moves on; a function passed is not called.
    void hide(Callback callback = nullptr) override;
    void validCloseDialog(const vexel::TouchEvent&) override {}
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    bool elementIsEnabledToAdd(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void destructor() override;

    const std::shared_ptr<InvateBlock>& block() const { return block_; }

private:
    void showAskWhenChosen();

    std::shared_ptr<InvateBlock> block_;
    vexel::Subscription selection_;
    bool hiding_ = false;
};

}  // namespace nestora
