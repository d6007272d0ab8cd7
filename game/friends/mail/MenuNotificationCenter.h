#pragma once
// The notification centre: the player's waiting friend messages, one accept-all button.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

class MailBlock;

/// "MENU_NOTIFICATION_CENTER": a modal dialog of the dialog queue holding the mail list
/// ("MAIL_BLOCK"), an accept-all button whose label follows the kinds of the waiting messages
/// ("get_all_1" all lives, "get_all_2" all help or none, "get_all_3" mixed) and a close
/// button. It closes once on the close button, the dim layer, Back, "hideMailMenu" or the
/// removal of the last row; then its callback runs, or else the start-up queue goes on.
class MenuNotificationCenter : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_NOTIFICATION_CENTER";
    /// Layout units from the title's top to the body's lower edge, with a margin: what a
    /// landscape window must show.
    static constexpr double LANDSCAPE_HEIGHT = 950;

    explicit MenuNotificationCenter(DialogData::Callback callback);

    /// Queues the dialog; it plays in when its entry is the queue's head.
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    /// The language key of the accept-all label for the messages waiting now.
    static std::string acceptAllKey();
    /// The mail list, once built.
    std::shared_ptr<MailBlock> mailBlock() const;
    bool closing() const { return closing_; }

    DialogData::Callback callback;

private:
    void showed();
    void relabel();

    bool closing_ = false;
    bool listening_ = false;
    vexel::Subscription removals_;
    vexel::Subscription hideMenu_;
};

}  // namespace nestora
