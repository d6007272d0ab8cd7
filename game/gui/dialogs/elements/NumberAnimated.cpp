/*
 * Turns a running total of points into the pixel length of a bar drawn from three pieces. The
 * constructor measures the bar, stacks the pieces at the left piece's x and picks the first
 * segment. setScore() then converts each amount into pixels at the segment's rate and passes the
 * fill from the left piece to the right one and on to the centre. Points beyond a segment's end
 * wait in carry_ until switchSegment() feeds them back through setScore() at the next rate.
 * stopAddScore is the shared off switch, set when parts are missing or the bar is full.
 */
#include "game/gui/dialogs/elements/NumberAnimated.h"

#include <algorithm>

#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/ImageNode.h"

namespace nestora {

namespace {
// The order must match LEFT, CENTRE and RIGHT, which index both this table and pieces_.
constexpr const char* PIECE_NAMES[3] = {"BAR_LEFT", "BAR_CENTER", "BAR_RIGHT"};
constexpr int LEFT = 0;
constexpr int CENTRE = 1;
constexpr int RIGHT = 2;
// The length of a bar taken from its part's width or height, less the frame's border.
constexpr double WIDTH_BORDER = 7;
constexpr double HEIGHT_BORDER = 3;
constexpr double PHOTO_LENGTH = 164;

// The drawn object of a part container (the part itself when it holds nothing).
std::shared_ptr<vexel::DisplayNode> drawnObject(const std::shared_ptr<vexel::DisplayNode>& part) {
    if (auto group = std::dynamic_pointer_cast<vexel::DisplayGroup>(part); group && group->numChildren() > 0)
        return group->getChildAt(0);
    return part;
}
}  // namespace

NumberAnimated::NumberAnimated(std::shared_ptr<vexel::DisplayGroup> container, const std::string& barName,
                               int colour, double max, double midl, double min)
    : container_(std::move(container)), max_(max), midl_(midl), min_(min) {
    notBar = barName == "PHOTO_POSITION";
    // Must come before enterSegment(), which works realSizeBar into the pixel rate.
    realSizeBar = barLength(container_.get(), barName);
    enterSegment(min_ == 0 ? 0 : 1);
    if (notBar) return;
    if (!container_ || realSizeBar <= 0) {
        stopAddScore = true;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        pieces_[i].part = container_->getChildByName(PIECE_NAMES[i]);
        // setScore() uses the parts without a null check and relies on stopAddScore being set
        // here.
        if (!pieces_[i].part) {
            stopAddScore = true;
            return;
        }
    }
    originX_ = pieces_[LEFT].part->x();
    pieces_[RIGHT].part->setX(originX_);
    pieces_[CENTRE].part->setX(originX_);
    pieces_[CENTRE].part->setVisible(false);
    pieces_[RIGHT].part->setVisible(false);
    for (auto& piece : pieces_) {
        auto drawn = drawnObject(piece.part);
        if (auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(drawn)) clip->setCurrentFrame(colour);
        // The pieces grow from their left edge.
        if (drawn != piece.part) drawn->setX(0);
        setPieceWidth(piece, 0);
    }
}

// The photo length is answered before the null check, so a photo counter works without a
// container. A result of 0 or less makes the constructor switch a drawn bar off.
double NumberAnimated::barLength(const vexel::DisplayGroup* container, const std::string& barName) {
    if (barName == "PHOTO_POSITION") return PHOTO_LENGTH;
    if (barName == "INGAME_PANEL_YELLOW_SHADOW") return Config::isSocialGUI ? 105 : 150;
    if (!container) return 0;
    auto bar = container->getChildByName(barName);
    if (!bar) return 0;
    if (barName == "SUBSTRATE_SCORE_BAR_PAN") return bar->height() - HEIGHT_BORDER;
    return bar->width() - WIDTH_BORDER;
}

// Segment 0 is the single segment of a bar without a lowest threshold.
void NumberAnimated::enterSegment(int segment) {
    segment_ = segment;
    double from = 0, to = max_, share = 100;
    switch (segment) {
        case 1:
            from = 0, to = min_, share = 40;
            break;
        case 2:
            from = min_, to = midl_, share = 30;
            break;
        case 3:
            from = midl_, to = max_, share = 20;
            break;
        case 4:
            from = max_, to = max_ + max_ * 0.1, share = 10;
            break;
        default:
            break;
    }
    target_ = to;
    onePercentPoints_ = (to - from) / 100;
    // An empty or reversed range would make setScore() divide by zero or fill backwards.
    if (onePercentPoints_ <= 0) onePercentPoints_ = 1;
    // With min 100 and a 150 px bar, segment 1 has 1 point per percent and 40 * 150 / 10000 = 0.6
    // px per percent, so its 100 points fill 60 px.
    pixelsPerPercent_ = share * realSizeBar / 100 / 100;
}

void NumberAnimated::setScore(double points) {
    if (stopAddScore) return;
    const bool segmented = segment_ != 0 && midl_ != 0;
    // Cuts the amount at the segment's end: at 90 of 100, adding 30 books 10 now and carries 20. A
    // total standing exactly on the target switches with the next positive amount.
    if (segmented && summ_score + points > target_ && summ_score <= target_ && segment_ < 5) {
        carry_ = summ_score + points - target_;
        points = target_ - summ_score;
        switchPending_ = true;
    }
    summ_score += points;
    const double dw = points / onePercentPoints_ * pixelsPerPercent_;
    summWidth_ += dw;
    if (notBar) {
        if (switchPending_) switchSegment();
        return;
    }
    work_ += dw;
    // A bar that has come to its full length stays full: the last segment drops what would
    // overflow it, so only reaching the length can stop it.
    if (summWidth_ >= realSizeBar) {
        summWidth_ = realSizeBar;
        // Each end piece takes WIDTH_BAR out of work_ on its way to the centre, so the full centre
        // width is 16 px short of the bar: 134 for 150.
        work_ = realSizeBar - 2 * WIDTH_BAR;
        layoutFor(work_);
        stopAddScore = true;
        return;
    }
    auto& left = pieces_[LEFT];
    auto& centre = pieces_[CENTRE];
    auto& right = pieces_[RIGHT];
    // The three steps below can all run in one call: 60 px leave 52 after the left piece and 44
    // after the right one, and the centre is laid out at 44.
    if (left.marker != Marker::Done) {
        if (work_ < WIDTH_BAR) {
            setPieceWidth(left, work_);
        } else {
            setPieceWidth(left, 10);
            work_ -= WIDTH_BAR;
            right.part->setX(right.part->x() - 4);
            right.part->setVisible(true);
            right.marker = Marker::Active;
            left.marker = Marker::Done;
        }
    }
    if (right.marker == Marker::Active) {
        if (work_ > WIDTH_BAR) {
            setPieceWidth(right, WIDTH_BAR);
            work_ -= WIDTH_BAR;
            centre.part->setVisible(true);
            centre.marker = Marker::Active;
            right.marker = Marker::Done;
        } else {
            setPieceWidth(right, work_);
        }
    }
    if (centre.marker == Marker::Active) {
        layoutFor(work_);
        if (switchPending_) switchSegment();
    }
}

void NumberAnimated::switchSegment() {
    // The pending state is cleared before setScore() runs again, because that call may reach the
    // next target and set both fields anew.
    switchPending_ = false;
    double carry = carry_;
    carry_ = 0;
    if (segment_ >= 4) return;  // past the last segment the carry is dropped
    // With no countable block left, the last segment is filled to its end whatever the carry was:
    // for max 300 it is given 330 points and needs 30.
    if (segment_ == 3 && !fieldHasCountableBlocks()) carry = max_ + max_ * 0.1;
    enterSegment(segment_ + 1);
    setScore(carry);
}

void NumberAnimated::layoutFor(double w) {
    if (notBar) return;
    setPieceWidth(pieces_[CENTRE], w);
    setPieceWidth(pieces_[LEFT], w / 8 + 9);
    setPieceWidth(pieces_[RIGHT], (w + 2) / 8 + 9);
    // The right piece's end stays 1 px past the centre's: for w = 78 it is 19 wide and starts at
    // 60, so it ends at 79 from the origin.
    pieces_[RIGHT].part->setX(originX_ + w - 8 - (w + 2) / 8);
}

void NumberAnimated::setPieceWidth(const Piece& piece, double width) {
    if (!piece.part) return;
    width = std::max(0.0, width);  // a negative width would draw the piece mirrored
    auto drawn = drawnObject(piece.part);
    if (auto image = std::dynamic_pointer_cast<vexel::ImageNode>(drawn))
        image->setSize(width, image->localBounds().height);
    else
        drawn->setWidth(width);
}

bool NumberAnimated::fieldHasCountableBlocks() {
    auto field = Field::instance();
    if (!field) return false;
    for (const auto& block : field->aGameField())
        if (block && GameUtils::isBlockCountable(block->type())) return true;
    return false;
}

}  // namespace nestora
