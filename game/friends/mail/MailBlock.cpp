/*
 * Lists waiting messages as rows and scrolls them with a knob, arrows or a drag on a row. The row
 * at position p in rows_ stands for messages_[p], which addRowBelow() and removeRow() rely on.
 * fill() takes the slot and knob limits from the built dialog; dragTo() and moveBy() then move
 * knob and rows within them. A row leaves through the removal event, which also deletes its
 * message from the store.
 */
#include "game/friends/mail/MailBlock.h"

#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/UserMail.h"
#include "game/friends/mail/MenuNotificatiom.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "game/utils/SpritesUtils.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

// Climbs from the node through its parents, the node itself included. A null holder, such as a
// scroll bar part already removed, matches nothing.
bool isInside(const vexel::DisplayNode* node, const vexel::DisplayNode* holder) {
    for (; node && holder; node = node->parent())
        if (node == holder) return true;
    return false;
}

}  // namespace

MailBlock::MailBlock()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    visible_ = Config::isSocialGUI ? 7 : 6;
    removals_ = addEventListener(EngineEvents::REMOVE_BLOCK_MENU_NOTIFICATION, [this](vexel::Event& e) {
        // Without an "index" the number is 0, which matches no row because numbering starts at 1.
        if (e.data.data->is_object()) removeRow(JsonValue::toInt(e.data.data->value("index", 0)));
    });
    touches_ = addEventListener(vexel::EventType::Touch, [this](vexel::Event& e) {
        if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) onTouch(*touch);
    });
    show(KEY_FINISH, [this] { fill(); });
}

std::string MailBlock::rowPrefix() const {
    return Config::isSocialGUI ? "MENU_NOTIFICATION1__" : "FRIEND_NOTIFICATION3__";
}
std::string MailBlock::knobName() const {
    return Config::isSocialGUI ? "BLOCK_BUBBLE_BLUE2" : "BUBBLE_BLUE";
}
std::string MailBlock::trackName() const {
    return Config::isSocialGUI ? "SLIDER1" : "SLIDER_2";
}
std::string MailBlock::upArrowName() const {
    return Config::isSocialGUI ? "BTN_ARROW_BLUE_LEFT" : "BTN_ARROW_BLUE_2__1";
}
std::string MailBlock::downArrowName() const {
    return Config::isSocialGUI ? "BTN_ARROW_BLUE" : "BTN_ARROW_BLUE_2__2";
}

double MailBlock::knobY() const {
    auto knob = part(knobName());
    return knob ? knob->y() : min_;
}

void MailBlock::setKnobY(double y) {
    if (auto knob = part(knobName())) knob->setY(y);
}

bool MailBlock::hasScrollBar() const {
    return part(knobName()) || part(trackName()) || part(upArrowName()) || part(downArrowName());
}

void MailBlock::onNewElementAdded(const std::string& name) {
    if (name != "MENU_NOTIFICATION_LIGHT") return;
    auto holder = part(name);
    if (auto clip = holder ? std::dynamic_pointer_cast<vexel::FrameClip>(holder->object()) : nullptr) {
        if (clip->numFrames() > 1) clip->setCurrentFrame(1);
        clip->pause();
    }
}

bool MailBlock::exceptionNamElements(const std::string& name) {
    // Rows and the knob are dragged, not pressed.
    return name.rfind(rowPrefix(), 0) == 0 || name == knobName() ||
           BaseVexelDialog::exceptionNamElements(name);
}

void MailBlock::fill() {
    // A second run would append the same rows to rows_ again.
    if (filled_) return;
    filled_ = true;
    // The seventh slot has to be measured before the loop below, which deletes it when there are
    // fewer than seven messages.
    if (Config::isSocialGUI)
        if (auto seventh = part(rowPrefix() + "7")) pitch_ = seventh->height();
    messages_ = GameUtils::getMyMessage();
    const int count = static_cast<int>(messages_.size());

    auto knob = part(knobName());
    auto track = part(trackName());
    const double length = track ? track->height() : 0;
    if (knob) {
        SpritesUtils::setTouchableRecursive(knob.get(), true);
        // Raises the knob by its scaled height before min_ is read, so the drag limits already
        // include the shift.
        if (!Config::isSocialGUI && knob->object())
            knob->setY(knob->y() - knob->object()->height() * knob->scaleX());
        min_ = knob->y();
        max_ = min_ + length - knob->height() / 2;
    }
    start_ = min_;
    // One arrow tap's knob distance: with 10 messages, 6 slots and a track of 300 it is 300 / 5 =
    // 60.
    step_ = length / (count - visible_ + 1);

    for (int i = 1; i <= visible_; ++i) {
        auto holder = part(rowPrefix() + std::to_string(i));
        if (!holder) continue;
        auto row = std::dynamic_pointer_cast<MenuNotificatiom>(holder->object());
        // Slots without a message are taken off: 3 messages in 6 slots leave rows 1 to 3.
        if (i > count || !row) {
            deleteChild(holder->name());
            continue;
        }
        rows_.push_back({i, holder, row});
        ++nextNumber_;
        row->setData(messages_[static_cast<size_t>(i - 1)], i);
    }
    if (auto first = part(rowPrefix() + "1")) firstSlotY_ = first->y();
    if (count > visible_) {
        if (auto last = part(rowPrefix() + std::to_string(visible_))) lastSlotY_ = last->y();
        scrolling_ = true;
    } else {
        removeScrollBar();
    }
}

void MailBlock::removeScrollBar() {
    deleteChild(knobName());
    deleteChild(trackName());
    deleteChild(upArrowName());
    deleteChild(downArrowName());
    if (!Config::isSocialGUI) deleteChild("SCROLLBAR_1");
}

void MailBlock::addRowBelow() {
    // The row count doubles as the index of the next message: with 6 rows shown, messages_[6], the
    // seventh, comes next. Nothing is added once every message has a row.
    if (rows_.size() >= messages_.size() || !dialog()) return;
    const int number = nextNumber_++;
    auto holder = std::make_shared<PartContainer>(rowPrefix() + std::to_string(number));
    auto row = std::make_shared<MenuNotificatiom>();
    holder->addChild(row);
    if (rows_.empty()) {
        holder->setY(firstSlotY_);
    } else {
        holder->setX(rows_.front().holder->x());
        holder->setY(rows_.back().holder->y() + pitch_);
    }
    holder->setAlpha(0);
    dialog()->addChild(holder);
    const auto& message = messages_[rows_.size()];
    rows_.push_back({number, holder, row});
    row->setData(message, number);
}

// Sets opacity from the distance beyond the first or last slot. With a pitch of 107 a row is still
// opaque 53.5 above the first slot, half faded at 80.25 and gone at 107. The browser layout has no
// such fade.
void MailBlock::edgeRule() {
    if (Config::isSocialGUI) return;
    const double half = pitch_ / 2;
    const double top = firstSlotY_ - half, bottom = lastSlotY_ + half;
    for (const auto& r : rows_) {
        const double y = r.holder->y();
        double alpha = 1;
        if (y < top)
            alpha = 1 - (top - y) / half;
        else if (y > bottom)
            alpha = 1 - (y - bottom) / half;
        r.holder->setAlpha(std::max(0.0, alpha));
    }
}

void MailBlock::onTouch(const vexel::TouchEvent& event) {
    // Only a single moving finger scrolls, and only when its target lies in the knob, an arrow or
    // a row.
    if (event.touches().size() != 1) return;
    const vexel::Touch& touch = event.touches().front();
    if (touch.phase != vexel::TouchPhase::Moved || !scrolling_ || !dialog()) return;
    const vexel::DisplayNode* target = touch.target.get();
    bool counts = isInside(target, part(knobName()).get()) || isInside(target, part(upArrowName()).get()) ||
                  isInside(target, part(downArrowName()).get());
    for (const auto& r : rows_) counts = counts || isInside(target, r.holder.get());
    if (counts) dragTo(touch.getLocation(this).y - dialog()->y());
}

void MailBlock::dragTo(double y) {
    // A position beyond the knob's limits is ignored, not clamped, so knob and rows keep their
    // last place.
    if (y > max_ || y < min_ || std::trunc(y) == 0) return;
    setKnobY(std::trunc(y));
    const double span = std::floor(std::abs(max_ - min_));
    // The knob's way becomes a whole percent of the rows' travel. For limits 50 and 250, pitch
    // 107, 10 messages and 6 slots, y = 150 gives 50 percent of 428, an offset of 214, which puts
    // the third row in the first slot.
    const double percent = span > 0 ? std::trunc(100 * std::floor(std::abs(y - start_)) / span) : 0;
    const double travel = std::floor((static_cast<double>(messages_.size()) - visible_) * pitch_);
    const double offset = std::trunc(percent * travel / 100);
    for (size_t k = 0; k < rows_.size(); ++k)
        rows_[k].holder->setY(firstSlotY_ - offset + static_cast<double>(k) * pitch_);
    edgeRule();
    // Tested after the move: once the last row has risen above the last slot, the next message
    // gets a row beneath it.
    if (!rows_.empty() && rows_.back().holder->y() < lastSlotY_) addRowBelow();
}

void MailBlock::arrow(bool up) {
    if (up) {
        moveBy(step_);
        return;
    }
    if (!scrolling_ || downStopped_) return;
    // The new row is added before the shift, so it moves up together with the others.
    if (rows_.size() < messages_.size()) addRowBelow();
    moveBy(-step_);
}

// A positive v moves the knob up and the rows down one pitch; a negative v does the reverse. A
// step past either limit only parks the knob there, leaving the rows in place.
void MailBlock::moveBy(double v) {
    const double knob = knobY();
    if (knob - v > max_) {
        setKnobY(max_);
        return;
    }
    if (knob - v < min_) {
        setKnobY(min_);
        return;
    }
    if (std::trunc(v) == 0) return;
    // The knob moves by whole units, so a step of 60.7 shifts it by 60, while the rows always
    // shift a full pitch.
    setKnobY(knob - std::trunc(v));
    const double shift = v > 0 ? pitch_ : -pitch_;
    for (const auto& r : rows_) r.holder->setY(r.holder->y() + shift);
    edgeRule();
}

void MailBlock::onTouchHeader(const std::string& name) {
    if (name == upArrowName())
        arrow(true);
    else if (name == downArrowName())
        arrow(false);
}

void MailBlock::sendAll() {
    // Works on a copy, because a row removed from rows_ during the loop would invalidate its
    // iteration.
    const auto now = rows_;
    for (const auto& r : now) r.row->SendDispach(true);
}

void MailBlock::removeRow(int number) {
    // Numbers stay with their rows after removals, so the position has to be searched for; an
    // unknown number changes nothing.
    size_t p = 0;
    while (p < rows_.size() && rows_[p].number != number) ++p;
    if (p == rows_.size()) return;
    auto removed = rows_[p];
    const double y0 = removed.holder->y();
    removed.holder->removeFromParent(true);
    // Must come before the erasures below: the removed row still counts in rows_.size(), so
    // addRowBelow() picks the right message. It adds its row at opacity 0, hence the raise to 1.
    if (rows_.size() < messages_.size()) {
        addRowBelow();
        rows_.back().holder->setAlpha(1);
    }
    if (p < messages_.size()) {
        // The store needs the record itself, so it is deleted there before it is erased here.
        UserMail::delMailRecord(messages_[p]);
        messages_.erase(p);
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(p));
    // After the erasure, position p holds the row that followed the removed one. With y0 = 214 and
    // a pitch of 107, the rows slide to 214, 321 and so on.
    for (size_t k = p; k < rows_.size(); ++k) {
        auto holder = rows_[k].holder;
        // The slide can outlast the list; a weak pointer lets the completion skip a list that is
        // gone without keeping it alive.
        std::weak_ptr<MailBlock> self = std::static_pointer_cast<MailBlock>(shared_from_this());
        vexel::Animator::shared()
            .tween(holder, SLIDE_MS)
            ->animate("y", y0 + static_cast<double>(k - p) * pitch_)
            .onComplete([self] {
                if (auto list = self.lock()) list->edgeRule();
            });
    }
    --visible_;
    max_ -= pitch_;
    // Once the knob has no way left, max_ is held at min_ and arrow() ignores further down taps.
    if (max_ < min_) {
        max_ = min_;
        downStopped_ = true;
    }
    if (messages_.empty()) {
        if (whenEmpty) whenEmpty();
    } else if (messages_.size() <= 7) {
        removeScrollBar();
    }
}

void MailBlock::destructor() {
    if (isDestroyed()) return;
    removals_.reset();
    touches_.reset();
    rows_.clear();
    BaseVexelDialog::destructor();
    // Sent last, after the teardown; the mail button answers it by recounting and storing the
    // count. The check at the top keeps a repeated call from announcing the close again.
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CLOSE_MAIL_BLOCK);
}

}  // namespace nestora
