/*
 * Builds a column of friend rows and moves it by inertia. The constructor collects the friends,
 * buildRows() makes the rows once "up" is reached, and a column longer than the window registers
 * motionStep() to run each frame. Touches only write speedMove; the frame step moves the rows,
 * decays the speed and hands a slow list to snap(). send() gathers the chosen rows into one
 * request.
 */
#include "game/gui/dialogs/elements/InvateBlock.h"

#include <algorithm>
#include <cmath>

#include "game/figures/FriendsLock.h"
#include "game/gui/dialogs/elements/FriendsBaseBody.h"
#include "game/net/Connection.h"
#include "game/net/socialapi/Data/FriendsAllList.h"
#include "game/net/socialapi/Data/FriendsAppList.h"
#include "game/net/socialapi/Data/GiftType.h"
#include "game/net/socialapi/Data/RequestType.h"
#include "game/net/socialapi/Managers/WallPostManager.h"
#include "game/utils/EnterFramePlayer.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

InvateBlock::InvateBlock()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    for (const auto& id : FriendsAppList::appFriends) {
        // Friends already locked for a life request are left out, and so are ids without a record,
        // so the list can be shorter than appFriends.
        if (FriendsLock::isLock(id, RequestType::ASK_LIFE)) continue;
        if (auto record = FriendsAllList::getFriendById(id)) _allFriends.push_back(*record);
    }
    show("up", [this] { buildRows(); });
}

void InvateBlock::buildRows() {
    if (!_friends.empty() || isDestroyed()) return;
    for (size_t i = 0; i < _allFriends.size(); ++i) {
        auto row = std::make_shared<FriendsBaseBody>();
        row->setData(_allFriends[i]);
        // Row 0 lies at -253.2, row 5 at 254.3 and row 6 at 355.8, the first outside the window.
        // Scales are not computed until the list moves, so alpha hides such rows until moveBy()
        // takes over.
        row->setY(-yOffest + ROW_PITCH * static_cast<double>(i));
        if (i >= static_cast<size_t>(MAX_SHOW)) row->setAlpha(0);
        row->addEventListener(
            vexel::EventType::Touch,
            [this](vexel::Event& e) {
                if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onRowTouch(*touch);
            },
            this);
        addChild(row);
        _friends.push_back(std::move(row));
    }
    if (_friends.size() > static_cast<size_t>(MAX_SHOW)) {
        // The frame player keeps the function, so it holds only a weak pointer; a shared one would
        // keep the block alive.
        std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
        step_ = FunctionHandle::of([weak] {
            if (auto self = std::dynamic_pointer_cast<InvateBlock>(weak.lock())) self->motionStep();
        });
        EnterFramePlayer::addFunction(step_);
        moving_ = true;
    }
}

void InvateBlock::onRowTouch(const vexel::TouchEvent& event) {
    const auto moved = event.getTouches(this, vexel::TouchPhase::Moved);
    if (moved.size() != 1) return;
    const double dy = moved.front()->getMovement(this).y;
    // The drag replaces the speed instead of adding to it, so a new drag can reverse a running
    // fling at once.
    if (std::fabs(dy) > DRAG_MIN) speedMove = dy;
}

void InvateBlock::motionStep() {
    if (!moving_) return;
    if (std::fabs(speedMove) > SPEED_STOP) {
        moveBy(speedMove);
        // A speed of 10 falls below 0.1 after 90 frames, having carried the list about 198 px if
        // no end stopped it.
        speedMove *= SPEED_DECAY;
    } else {
        snap();
    }
}

void InvateBlock::moveBy(double step) {
    if (_friends.empty()) return;
    // At either end the list does not move; the speed still decays, so it eases onto the end.
    if (_friends.front()->y() + step > -yOffest || _friends.back()->y() + step < yOffest) return;
    for (const auto& row : _friends) {
        row->setY(row->y() + step);
        row->setAlpha(1);
        // A row at 290.7 is 37.5 past the edge and gets scale 0.5; from 328.2 on it is 0. Inside
        // the window the value exceeds 1 and is clamped.
        const double scale = std::clamp(1 - (std::fabs(row->y()) - yOffest) / delitelSpeedScale, 0.0, 1.0);
        row->setScaleX(scale);
        row->setScaleY(scale);
    }
}

void InvateBlock::snap() {
    const FriendsBaseBody* largest = nullptr;
    for (const auto& row : _friends) {
        const double scale = row->scaleX();
        if (scale > 0 && scale < FULL_SIZE && (!largest || scale > largest->scaleX())) largest = row.get();
    }
    // The partly shrunk row nearest to full size is drawn inwards: up when it is below the centre,
    // down when above. The creep speed exceeds SPEED_STOP, so it moves the list for 14 frames
    // before snap() chooses again; 0 leaves the list at rest.
    speedMove = largest ? (largest->y() > 0 ? -CREEP_SPEED : CREEP_SPEED) : 0;
}

void InvateBlock::selecAll() {
    // activeAll holds what the next call will do, not the present state: it starts true, so the
    // first call selects.
    for (const auto& row : _friends) row->select(activeAll ? 1 : 0);
    activeAll = !activeAll;
}

void InvateBlock::send() {
    std::string ids;
    for (const auto& row : _friends) {
        // An empty id means the row is not chosen. Chosen rows "12" and "34" give "12,34"; with
        // none, neither the request nor the wall post is made.
        const std::string id = row->isSend();
        if (!id.empty()) ids += (ids.empty() ? "" : ",") + id;
    }
    if (ids.empty()) return;
    Connection::friendRequest(ids, RequestType::ASK_LIFE, GiftType::HELP);
    WallPostManager::instance().requestLifeAsk(ids);
}

void InvateBlock::destructor() {
    if (isDestroyed()) return;
    // The frame function is taken off before the teardown, so no motion step is left registered
    // for rows about to go.
    if (moving_) EnterFramePlayer::removeFunction(step_);
    moving_ = false;
    BaseVexelDialog::destructor();
    _friends.clear();
}

}  // namespace nestora
