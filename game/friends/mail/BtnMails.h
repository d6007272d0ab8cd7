#pragma once
// The map's mail button with the count of waiting messages.

#include <cstdint>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// "BTN_MAILS" ("BTN_MAILS_SN"): the body and icon, whose taps the map indicators turn into
/// opening the notification centre, and "TEXT_MAIL_COUNTER" on top. Visible only while a
/// message waits; recounts when the online state changes and when the mail list closes, and
/// then records the count in `ALL_COUNT_MESSAGE`.
class BtnMails : public BaseVexelDialog {
public:
    static inline const std::string KEY = "BTN_MAILS";
    static inline const std::string TEXT_MAIL_COUNTER = "TEXT_MAIL_COUNTER";
    /// How many of the player's own messages were announced already.
    static inline int32_t ALL_COUNT_MESSAGE = 0;

    BtnMails();

    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    void finished();
    /// Shows the count, or hides the button without messages; returns the count.
    int32_t recount();

    vexel::Subscription online_;
    vexel::Subscription closed_;
};

}  // namespace nestora
