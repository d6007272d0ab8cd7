#pragma once
// One waiting friend message of the notification centre.

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

class VexelAvatarLoader;

/// A mail row ("FRIEND_NOTIFICATION3", "MENU_NOTIFICATION1" in the browser layouts): the
/// sender's photo, a text by the message's kind, the time left before it expires and one
/// accept button. Accepting applies the gift to the profile, answers "accept_gift" and for
/// some kinds sends the friend something back; the row then shrinks away and announces
/// "removeBlockMenuNotification" {index} (bubbling) once, so that the list removes it. A
/// message without a date-text `time_add` or past its lifetime leaves the same way, unsent.
class MenuNotificatiom : public BaseVexelDialog {
public:
    static inline const std::string PHOTO_ICON = "PHOTO_ICON";
    static inline const std::string TEXT_NEEDS_HELP = "TEXT_NEEDS_HELP";
    static inline const std::string TEXT_NEEDS_HELP_TIMER = "TEXT_NEEDS_HELP_TIMER";
    static inline const std::string TEXT_HELP = "TEXT_HELP";
    /// The shrink before the removal, milliseconds.
    static constexpr double HIDE_MS = 400;

    MenuNotificatiom();

    /// Takes the message and the row's number and fills the row.
    void setData(const nlohmann::json& message, int number);
    /// Accepts the message; `fromAcceptAll` is true when the centre's accept-all button does.
    void SendDispach(bool fromAcceptAll);

    int number() const { return number_; }
    const nlohmann::json& message() const { return message_; }
    /// Seconds left before the message expires.
    int64_t remaining() const { return remaining_; }
    bool accepted() const { return accepted_; }
    bool hiding() const { return hiding_; }

    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    /// Starts (or restarts) the countdown; false when the message carries no date text.
    bool startCountdown();
    void countdownStep();
    void hideRow();
    void sendRemoval();
    void setTexts();
    void placePhoto();
    bool isAcceptButton(const std::string& partName) const;

    nlohmann::json message_;
    int number_ = 0;
    int64_t remaining_ = 0;
    bool filled_ = false;
    bool accepted_ = false;
    bool hiding_ = false;
    bool removalSent_ = false;
    bool photoPending_ = false;
    std::string photoUrl_;
    std::string firstName_;
    std::unique_ptr<vexel::Timer> countdown_;
    vexel::Subscription countdownTick_;
    std::shared_ptr<VexelAvatarLoader> avatar_;
};

}  // namespace nestora
