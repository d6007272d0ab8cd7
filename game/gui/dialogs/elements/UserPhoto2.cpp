/*
 * Places one avatar and name on the score panel, for the player or a friend. The photo part and
 * the user data can arrive in either order, so each handler records its own arrival and runs setUp
 * only when the other has come. setUp then works once: it moves the parent node, writes the name
 * and starts the avatar load.
 */
#include "game/gui/dialogs/elements/UserPhoto2.h"

#include <algorithm>

#include "game/figures/JsonValue.h"
#include "game/figures/levels/LevelInfo.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/NumberAnimated.h"
#include "game/net/socialapi/KroSocApi.h"
#include "game/net/socialapi/VexelAvatarLoader.h"

namespace nestora {

namespace {
// The length a position-only bar gives to the whole score range.
constexpr double PHOTO_BAR_LENGTH = 164;

// Gives 0 when there is no field, no level or no such entry, so callers need no checks.
double starPoint(size_t index) {
    auto field = Field::instance();
    auto level = field ? field->levelInfo() : nullptr;
    if (!level || !level->starPoints || !level->starPoints->is_array() || level->starPoints->size() <= index)
        return 0;
    return JsonValue::toNumber((*level->starPoints)[index], 0);
}
}  // namespace

UserPhoto2::UserPhoto2()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH);
}

void UserPhoto2::initUserPhoto(const SocApiUser* user, bool isFriend, double score) {
    // The user is copied, so the caller's object need not outlive the call.
    if (user) user_ = *user;
    isFriend_ = isFriend;
    score_ = score;
    initCalled_ = true;
    if (iconBuilt_) setUp();
}

void UserPhoto2::onNewElementAdded(const std::string& partName) {
    if (partName != PHOTO_ICON) return;
    iconBuilt_ = true;
    if (initCalled_) setUp();
}

// The bar is built only to turn a score into a length. The base is 108 / 2 + 10 + 5 = 69, so a
// length of 0 gives y 69 and the full 164 gives -95.
double UserPhoto2::friendY(double score) {
    NumberAnimated position(nullptr, "PHOTO_POSITION", NumberAnimated::CBLUE, starPoint(0), starPoint(1),
                            starPoint(2));
    position.setScore(score);
    const double length = std::clamp(position.summ_width(), 0.0, PHOTO_BAR_LENGTH);
    return BAR_WIDTH / 2 + 10 + 5 - length;
}

void UserPhoto2::setUp() {
    if (setUpDone_) return;
    setUpDone_ = true;
    auto* holder = parent();
    // A friend without user data is shown with the player's own name and photo.
    const SocApiUser& who = isFriend_ && user_ ? *user_ : KroSocApi::iam;
    if (isFriend_) {
        if (holder) holder->setY(friendY(score_));
    } else if (holder) {
        // This move is relative, so a second run would drop the photo another 5 px; setUpDone_
        // prevents that.
        holder->setY(holder->y() + PLAYER_DROP);
    }
    TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_NAME", "", who.first_name,
                               TextDialogCreater::SET_THIS);
    VexelAvatarLoader::setUserAvatar(who.photo, who.first_name, who.network_id, PHOTO_ICON, dialog().get(),
                                     AVATAR_MASK);
}

}  // namespace nestora
