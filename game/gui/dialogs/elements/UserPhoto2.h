#pragma once
// One photo with a name on the social score panel.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"

namespace nestora {

/// A photo and a name ("USER_PHOTO2"): the player's own or a friend's. It sets itself up once
/// both its avatar part "PHOTO_ICON" is built and `initUserPhoto` has been called, whichever
/// comes second. The player's photo moves 5 px down; a friend's is placed on the score bar at
/// the friend's score (69 − the fill length of that score, 0 to 164 px).
class UserPhoto2 : public BaseVexelDialog {
public:
    static inline const std::string KEY = "USER_PHOTO2";
    static inline const std::string PHOTO_ICON = "PHOTO_ICON";
    /// The bar width the friend's place is measured from.
    static constexpr double BAR_WIDTH = 108;
    /// Asks the avatar loader for its rounded mask.
    static constexpr int AVATAR_MASK = 15;
    static constexpr double PLAYER_DROP = 5;

    UserPhoto2();

    /// `user` is null for the player; `score` is the friend's score on the level.
    void initUserPhoto(const SocApiUser* user, bool isFriend, double score);
    const std::string& nameUser() const { return nameUser_; }
    void setNameUser(const std::string& name) { nameUser_ = name; }

    void onNewElementAdded(const std::string& partName) override;

    /// Where a friend's photo stands for a score, on the running level's star thresholds.
    static double friendY(double score);

private:
    void setUp();

    bool isFriend_ = false;
    double score_ = 0;
    std::string nameUser_;
    std::optional<SocApiUser> user_;
    bool iconBuilt_ = false;
    bool initCalled_ = false;
    bool setUpDone_ = false;
};

}  // namespace nestora
