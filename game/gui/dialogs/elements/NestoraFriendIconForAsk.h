#pragma once
// The check-box icon of the ask-friends dialog.

#include <functional>
#include <memory>

#include "game/gui/dialogs/elements/FriendIconForAsk.h"

namespace nestora {

/// A friend who plays, with a check box; a locked friend shows the lock and a hover hint
/// ("QuadHint") instead of the box and never reads as checked.
class NestoraFriendIconForAsk : public FriendIconForAsk {
public:
    static inline const std::string QUAD_HINT = "QuadHint";
    /// Told of the icon whose box the player ticked or unticked.
    using CheckCallback = std::function<void(NestoraFriendIconForAsk&)>;

    NestoraFriendIconForAsk();

    void setData(const SocApiUser& user, CheckCallback onCheck = nullptr, bool ticked = false,
                 bool loadPhoto = true);
    /// True only when ticked and not locked.
    bool checked() const { return checked_ && !isLocked_; }
    void setChecked(bool ticked);
    bool isLocked() const { return isLocked_; }
    void setLocked(bool locked);
    /// The dialog's request type; it picks the lock hint's texts.
    int typeDialog = 0;
    const SocApiUser& friendUser() const { return FriendIconForAsk::friendUser(); }

    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void addLockHint();
    void removeLockHint();

    CheckCallback onCheck_;
    bool checked_ = false;
    bool isLocked_ = false;
    std::shared_ptr<vexel::DisplayNode> hint_;
};

}  // namespace nestora
