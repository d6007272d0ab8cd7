#pragma once
// The scrolling list of friends who play, inside the mobile ask-friends dialog.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/net/socialapi/Data/SocApiUser.h"
#include "game/utils/FunctionHandle.h"

namespace nestora {

class FriendsBaseBody;

/// "INVITE_BLOCK": one row per friend who plays and has not been asked for a life yet, in a
/// window of six rows centred on the block. The list has no scroll bar: a drag of a row flings
/// it, the speed decays each frame, rows beyond the window's edges shrink away, and once slow
/// the list creeps until no row is partly shrunk. With six rows or fewer it never moves.
class InvateBlock : public BaseVexelDialog {
public:
    static inline const std::string KEY = "INVITE_BLOCK";
    static constexpr int MAX_SHOW = 6;
    static constexpr double yOffest = 253.2;
    static constexpr double delitelSpeedScale = 75;
    static constexpr double ROW_PITCH = 101.5;
    static constexpr double DRAG_MIN = 3.2;
    static constexpr double SPEED_DECAY = 0.95;
    static constexpr double SPEED_STOP = 0.1;
    static constexpr double CREEP_SPEED = 0.2;
    static constexpr double FULL_SIZE = 0.98;

    InvateBlock();

    /// Chooses every row (or clears every row, every second time).
    void selecAll();
    /// Asks the chosen friends for a life: one request to all of them.
    void send();

    const std::vector<SocApiUser>& allFriends() const { return _allFriends; }
    const std::vector<std::shared_ptr<FriendsBaseBody>>& friends() const { return _friends; }
    /// The motion step runs each frame (more than six rows).
    bool isMoving() const { return moving_; }
    /// One frame of the list's motion.
    void motionStep();
    /// A touch event over a row: a vertical drag of more than 3.2 px sets the speed.
    void onRowTouch(const vexel::TouchEvent& event);

    double speedMove = 0;
    bool activeAll = true;

    bool elementIsEnabledToAdd(const std::string&) override { return false; }
    void destructor() override;

private:
    void buildRows();
    void moveBy(double step);
    void snap();

    std::vector<SocApiUser> _allFriends;
    std::vector<std::shared_ptr<FriendsBaseBody>> _friends;
    FunctionHandle step_;
    bool moving_ = false;
};

}  // namespace nestora
