#pragma once
// The offer of a shuffle paid by a friend's help, when the field has no group left.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// The friend-shuffle offer ("MENU_SHUFFLE"): asks a friend who does not play for help; a
/// request that went out brings the lizard's shuffle, a close brings the booster offer with the
/// same record. Its gate answers no for every level, so the dialog manager never builds it.
class MenuPseudoBooster : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_SHUFFLE";
    static constexpr int32_t RESULT_CLOSE = 0;
    static constexpr int32_t RESULT_INVITE = 1;

    /// The offer is made on no level.
    static bool isAvailable(int32_t mapLevel, int32_t extra = -1);
    /// Friends not in the game still to pick from, taken once a run; none before the first offer.
    static const std::optional<std::vector<SocApiUser>>& friendsNoSetup() { return friends_; }
    static void resetForTests();

    explicit MenuPseudoBooster(DialogDataPtr record);

    /// Plays the opening (called by the dialog manager once it owns the dialog).
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;

    DialogDataPtr record;
    int32_t result = RESULT_CLOSE;
    const std::optional<SocApiUser>& pickedFriend() const { return friend_; }

private:
    void askForHelp();
    void close();

    static inline std::optional<std::vector<SocApiUser>> friends_;
    std::optional<SocApiUser> friend_;
    bool closing_ = false;
};

}  // namespace nestora
