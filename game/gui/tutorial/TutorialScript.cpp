// The tutorial script: for each tutorial id and sub-step, what the shade frames, where the hand
// points, which tip shows, what is reported and which field and booster operations run.

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/config/StoneColor.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/dialogs/BaseConstructor.h"
#include "game/gui/dialogs/elements/IngameBorder.h"
#include "game/gui/dialogs/elements/PandeMoveLeft.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/elements/tucha/TuchaMain.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/gui/tutorial/TutorialStep.h"
#include "game/mobile/Config.h"
#include "game/utils/LangData.h"
#include "vexel/display/FrameClip.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"

namespace nestora {

namespace {

using Blocks = std::vector<std::shared_ptr<Block>>;
using T = TutorialBase;

/// A whole number halved, rounding down.
int32_t half(int32_t v) {
    // Dividing by 2.0 keeps the fraction, so floor rounds towards minus infinity: 5 gives 2 and -5
    // gives -3, where the integer division -5 / 2 would give -2.
    return static_cast<int32_t>(std::floor(v / 2.0));
}

/// The portrait value or the landscape one.
int32_t pl(int32_t portrait, int32_t landscape) {
    // Both arguments are evaluated before the call, so neither may rely on the orientation being
    // the right one for it.
    return Config::isPortrait ? portrait : landscape;
}

/// A numbered tip key: the front part and the sub-step + 1.
std::string numbered(const std::string& front, int32_t subStep) {
    // Sub-steps count from 0 and the text keys from 1: "tutorial_2_step" with sub-step 0 becomes
    // "tutorial_2_step1".
    return front + std::to_string(subStep + 1);
}

// Looks the key up in the language data and shows the text in the blue dialog, moved by (dx, dy).
// The rows mostly call it after the holes are set.
void tip(T& t, const std::string& key, int32_t dx, int32_t dy) {
    t.createHelpDialog(T::_BLUE_HELPDIALOG, LangData::get(key), dx, dy, false, false);
}

// A borrowed pointer that may be null; stageBounds() tests it, so a caller that already got bounds
// can dereference it.
vexel::Stage* stage() {
    return Config::vexelStage.get();
}

/// The stage bounds of a display object that stands on the stage, or none.
std::optional<vexel::Rect> stageBounds(const std::shared_ptr<vexel::DisplayNode>& node) {
    // A node that is off the stage has no useful stage position, so it is treated like a null one,
    // and the rows answer both with nothingToFrame().
    if (!node || !node->stage() || !stage()) return std::nullopt;
    return node->getBounds(stage());
}

/// The stage bounds of a block's graphic (bomb, key, spring, paint), or none.
std::optional<vexel::Rect> graphicBounds(const std::shared_ptr<Block>& block) {
    // A null block ends here; a block without a graphic is caught by the null test in
    // stageBounds().
    return block ? stageBounds(block->getGraphic()) : std::nullopt;
}

/// Holes over the blocks (and the more blocks), the hand at list position `hand` (none when
/// beyond the list). False, with nothing drawn, when the lists are empty.
bool frameBlocks(T& t, const Blocks& blocks, int32_t hand, double angle = 30, const Blocks& more = {}) {
    // One filled list is enough to draw. A caller that passes no second list may therefore use
    // front() or back() on its blocks after a true result.
    if (blocks.empty() && more.empty()) {
        t.nothingToFrame();
        return false;
    }
    // The hand position comes after the angle here, the reverse of this function's own order. The
    // last argument is false for a negative position.
    t.setShadeImage(t.createSquareMaskArea(blocks, angle, hand, more, hand >= 0));
    return true;
}

/// One block-sized hole at a point with a hand of its own.
void frameSingle(T& t, vexel::Point hole, vexel::Point hand, double angle, bool offsetByAngle) {
    // The hole and the hand take separate points, so the hand can stand at an edge of the graphic
    // while the hole covers another part of it.
    t.setShadeImage(t.createSingleSquareMask(hole));
    t.setHelpArrow(t.createArrow(hand, angle, T::_POINTER_TYPE, 1, offsetByAngle));
}

// The first list is taken by value, so appending to it leaves the caller's list as it was.
Blocks plus(Blocks a, const Blocks& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Turns a missing block into an empty list, so that frameBlocks() sees nothing to frame instead of
// a null entry.
Blocks one(const std::shared_ptr<Block>& b) {
    return b ? Blocks{b} : Blocks{};
}

// Keeps the front of the full field mask. A mask with fewer blocks than the count is returned
// whole, since resize would otherwise pad it with null pointers.
Blocks firstWindowBlocks(T& t, size_t count) {
    Blocks all = t.getFullFieldMask();
    if (all.size() > count) all.resize(count);
    return all;
}

/// Arms a booster whose use is free, aims it at the target (if any) and frames the panel's
/// apply button once the panel has shown.
void arm(T& t, const std::string& booster, const std::shared_ptr<Block>& target = nullptr) {
    // The booster is made free before a target is selected for it. Without a target the selection
    // is skipped and the rest still runs, as the nippers, petard, key and stepCancel rows need.
    t.setArmsBooster();
    t.listenForApplyButton();
    BoosterManager::freeTutorialBooster(booster);
    if (target) BoosterManager::selectBlockForBooster(*target);
}

// ----- the rows, one function per tutorial; false: no such sub-step (the tutorial ends)

bool roadPoint(T& t, int32_t sub, const std::string& key, int32_t dy, const char* event) {
    // These rows have one sub-step; false for a later one becomes NoSubStep in runScript().
    if (sub != 0) return false;
    const auto b = stageBounds(t.obj());
    // With the road point off the stage the row still returns true: the sub-step exists, although
    // nothing could be framed, so it must not be reported as missing.
    if (!b) {
        t.nothingToFrame();
        return true;
    }
    // The centre is the corner plus half the size, cut to whole numbers twice: x 10.5 and width
    // 61.8 give half(61) = 30, then floor(40.5) = 40.
    t.setShadeImage(t.createCircleMaskArea({std::floor(b->x + half(static_cast<int32_t>(b->width))),
                                            std::floor(b->y + half(static_cast<int32_t>(b->height)))},
                                           static_cast<int32_t>(b->width)));
    // The hand stands at the lower left corner of the object's bounds.
    t.setHelpArrow(t.createArrow({b->x, b->y + b->height}, 80, T::_POINTER_TYPE, 0.7, false));
    tip(t, key, 0, dy);
    if (event) t.statEvent(event);
    // The active zone is the full bounding rectangle, set from the same bounds as the hole so that
    // the two stay together.
    t.setActiveZone(*b);
    return true;
}

// The offset is halved first and negated after, so an odd value rounds towards zero: 101 gives
// -50, not -51.
bool greenRoadPoint(T& t, int32_t sub) {
    return roadPoint(t, sub, "tutorial_level_green", -half(t.sellDialogY()), nullptr);
}
bool pinkRoadPoint(T& t, int32_t sub) {
    return roadPoint(t, sub, "tutorial_level_pink", -half(t.sellDialogY()), "tutor__3_1_roadpoint__80");
}
// Moves the tip by the full dialog offset, where the green and pink points use half of it.
bool blueRoadPoint(T& t, int32_t sub) {
    return roadPoint(t, sub, "tutorial_level_blue", -t.sellDialogY(), "tutor__8_1_roadpoint__250");
}
bool yellowRoadPoint(T& t, int32_t sub) {
    return roadPoint(t, sub, "tutorial_level_yellow", -t.sellDialogY(), nullptr);
}

bool firstPlay(T& t, int32_t sub) {
    if (sub != 0) return false;
    // The tip is made only when something was framed; otherwise frameBlocks() has already called
    // nothingToFrame(). Many rows below follow this pattern. The hand at position 10 needs a list
    // of at least 11 blocks.
    if (frameBlocks(t, t.groupMask(StoneColor::GREEN, 14, 1), 10, 0))
        tip(t, numbered("tutorial_2_step", sub), pl(0, -t.sellDialogX()), -t.sellDialogY());
    return true;
}

bool tryClick(T& t, int32_t sub) {
    if (sub != 0) return false;
    // The event pair is reported inside the condition too, so a sub-step with nothing framed sends
    // no statistics.
    if (frameBlocks(t, t.groupMask(StoneColor::YELLOW, 16, 1), 9, 30)) {
        tip(t, numbered("tutorial_3_step", sub), pl(0, -t.sellDialogX()), -t.sellDialogY());
        t.statEvent("tutor__2_1_tryclick__50", "tutor__2_1_tryclick_ok__60");
    }
    return true;
}

bool savePets(T& t, int32_t sub) {
    if (sub != 0) return false;
    // The nestling goes in as the second list, so the holes cover it along with the green group.
    // Either of them alone is enough for the sub-step to be drawn.
    if (frameBlocks(t, t.groupMask(StoneColor::GREEN, 4, 1), 1, 0, one(t.nthOfType("nestling", 3)))) {
        tip(t, numbered("tutorial_4_step", sub), pl(0, -t.sellDialogX()), -t.sellDialogY());
        t.statEvent("tutor__3_2_freepet__100", "tutor__3_2_freepet_ok__110");
    }
    return true;
}

bool blockX2(T& t, int32_t sub) {
    if (sub != 0) return false;
    if (frameBlocks(t, t.groupMask(StoneColor::RED, 6, 3), 2, 30)) {
        // The tip offset follows the screen scale instead of the dialog size: scales of 0.5 and
        // 1.5 give 0.75, so the tip moves by 225.
        const double dlgScale = Config::my_scale * Config::scaleFactor;
        tip(t, numbered("tutorial_5_step", sub), 0, static_cast<int32_t>(300 * dlgScale));
        t.statEvent("tutor__4_1_x2jelly__130", "tutor__4_1_x2jelly_ok__140");
    }
    return true;
}

/// The cloud widget of the level screen, or none without the rocket.
std::shared_ptr<vexel::DisplayNode> findCloud() {
    // Locking the weak pointer keeps the widget alive while the caller holds the result; an
    // expired one gives null.
    return TuchaMain::tuchka.lock();
}

bool useCloud(T& t, int32_t sub) {
    switch (sub) {
        case 0:
            if (frameBlocks(t, t.groupMask(StoneColor::BLUE, 15, 1), 9, 120)) {
                // The key is fixed here, while the next two sub-steps use their own number without
                // adding 1. The texts therefore appear in the order step3, step1, step2.
                tip(t, "tutorial_cloudangry_step3", pl(0, 35), t.sellDialogY());
                t.statEvent("tutor__5_1_loadtucha__160", "tutor__5_1_loadtucha_ok__170");
            }
            return true;
        case 1: {
            auto cloud = findCloud();
            // This sub-step converts a point itself instead of using stageBounds(), so it has to
            // test for the stage on its own.
            if (!cloud || !cloud->stage()) {
                t.nothingToFrame();
                return true;
            }
            // One side length serves the circle, the hand and the active zone, so they scale
            // together: a scale of 1.5 gives 120.
            const auto side = static_cast<int32_t>(80 * t.scale());
            // The point is given in the cloud's own coordinates and converted, so the hole follows
            // the cloud wherever it is placed. It is the top left corner of the framed square.
            const vexel::Point p = cloud->localToGlobal({-50, -30});
            t.setShadeImage(
                t.createCircleMaskArea({std::floor(p.x + side / 2.0), std::floor(p.y + side / 2.0)}, side));
            // The hand is at the left edge of the square, halfway down.
            t.setHelpArrow(t.createArrow({p.x, p.y + half(side)}, 60, T::_POINTER_TYPE, 1, false));
            tip(t, "tutorial_cloudangry_step" + std::to_string(sub), 0, 0);
            t.statEvent("tutor__5_2_clicktucha__180", "tutor__5_2_clicktucha_ok__190");
            // This square shares its centre with the circle above; changing the corner or the side
            // in one place only would move them apart.
            t.setActiveZone(vexel::Rect{p.x, p.y, static_cast<double>(side), static_cast<double>(side)});
            return true;
        }
        case 2:
            if (frameBlocks(t, t.getRowMask(4), 9, 30)) {
                tip(t, "tutorial_cloudangry_step" + std::to_string(sub), pl(0, 35), 0);
                t.statEvent("tutor__5_3_usetucha__200", "tutor__5_3_usetucha_ok__210");
                // Only the listening part of arm() is needed here: no booster is made free and no
                // target is selected.
                t.listenForApplyButton();
            }
            return true;
        default:
            return false;
    }
}

/// The moves panel on screen, or none.
std::shared_ptr<vexel::DisplayNode> movesPanel() {
    // As with the cloud, null means that the panel is gone; stageBounds() then turns it into no
    // bounds.
    return PandeMoveLeft::panelMove.lock();
}

bool blueLevel(T& t, int32_t sub) {
    if (sub != 0) return false;
    // The bounds are measured at the time of the call, so the hole fits the panel's current place
    // in either orientation.
    const auto r = stageBounds(movesPanel());
    if (!r) {
        t.nothingToFrame();
        return true;
    }
    // The circle is sized by the panel's height, not its width as in the road point rows.
    t.setShadeImage(
        t.createCircleMaskArea({std::floor(r->x + r->width / 2), std::floor(r->y + r->height / 2)},
                               static_cast<int32_t>(r->height)));
    t.setHelpArrow(t.createArrow({r->x, r->y + half(static_cast<int32_t>(r->height))}, 80));
    tip(t, "tutorial_level_blue_ingame", 0, 0);
    // The whole stage is the active zone, not just the panel. stage() cannot be null here, since
    // the bounds above exist only when it is set.
    t.setActiveZone(vexel::Rect{0, 0, stage()->stageWidth(), stage()->stageHeight()});
    return true;
}

/// The row timer of the field border on screen, or none.
std::shared_ptr<vexel::DisplayNode> rowTimer() {
    // Takes the first border that has a timer; a matching dialog without one is passed over and
    // the search goes on.
    for (const auto& [key, player] : BaseConstructor::dialogsList()) {
        // rfind with position 0 can match only at the start, so this is a prefix test and keys
        // with anything after the prefix also pass.
        if (key.rfind("INGAME_SHADOW", 0) != 0 && key.rfind("SNINGAME_SHADOW", 0) != 0) continue;
        // The key alone does not prove the type; the cast gives null for another kind of dialog,
        // and the next line skips it.
        const auto* border = dynamic_cast<IngameBorder*>(player);
        if (border && border->timer()) return border->timer();
    }
    return nullptr;
}

/// The rows that hold the field still while their one sub-step shows: the field stops at
/// sub-step 0 and moves again at 1. False when no sub-step is to be shown.
bool holdFieldFor(int32_t sub) {
    // The call with 1 both lets the field move and returns false, so the field restarts through
    // the same call that ends the tutorial. Other values return false and leave the field alone.
    // Without a field the answers stay the same.
    auto field = Field::instance();
    if (sub == 1 && field) field->fieldPlayMove();
    if (sub != 0) return false;
    if (field) field->fieldStopMove();
    return true;
}

bool yellowLevel(T& t, int32_t sub) {
    // The field is stopped before the bounds are looked up, so the later call with sub-step 1 is
    // needed even when nothing could be framed.
    if (!holdFieldFor(sub)) return false;
    const auto r = stageBounds(movesPanel());
    const auto r2 = stageBounds(rowTimer());
    // Both the moves panel and the row timer must be on the stage; the sub-step is not drawn for
    // one of them alone.
    if (!r || !r2) {
        t.nothingToFrame();
        return true;
    }
    // The returned image is not used, so this call counts only for what it does inside the
    // tutorial object. The shade is set from the second call, which passes an extra false.
    t.createCircleMaskArea({std::floor(r->x + r->width / 2), std::floor(r->y + r->height / 2)},
                           static_cast<int32_t>(r->width));
    t.setShadeImage(
        t.createCircleMaskArea({std::floor(r2->x + r2->width / 2), std::floor(r2->y + r2->height / 2)},
                               static_cast<int32_t>(r2->width), false));
    // The hand points at the row timer, at its left edge halfway down, not at the moves panel.
    t.setHelpArrow(t.createArrow({r2->x, r2->y + half(static_cast<int32_t>(r2->height))}, 113));
    tip(t, "tutorial_level_yellow_ingame", 0, 0);
    t.setActiveZone(vexel::Rect{0, 0, stage()->stageWidth(), stage()->stageHeight()});
    return true;
}

/// A sub-step that frames a booster button, its tip made once the button is framed.
bool button(T& t, const std::string& booster, const std::string& key, int32_t dx, int32_t dy,
            bool scroll = false, const char* event = nullptr) {
    // The callback may run after the tutorial object is gone. A weak pointer lets it notice that
    // without keeping the object alive.
    std::weak_ptr<vexel::DisplayNode> weak = t.shared_from_this();
    // The key is copied into the callback, but the event is kept as a bare pointer, so it must
    // outlive the call. A string literal does; the c_str() of a local string would not.
    t.maskForBooster(
        booster,
        [weak, key, dx, dy, event] {
            auto self = std::dynamic_pointer_cast<T>(weak.lock());
            if (!self) return;
            tip(*self, key, dx, dy);
            if (event) self->statEvent(event);
        },
        scroll);
    // The result says that the sub-step exists, not that the button has been framed; the tip and
    // the event come later, from the callback.
    return true;
}

bool boosterSpoon(T& t, int32_t sub) {
    if (sub == 0)
        return button(t, "pick", numbered("tutorial_7_step", sub), 0, 0, false, "tutor__9_1_lojka_take__280");
    if (sub != 1) return false;
    // The list is kept in a variable because the same block is framed and then given to the
    // booster as its target.
    const Blocks stone = t.groupMask(StoneColor::GREEN, 1, 1);
    // Returning here also protects front() below, which is undefined on an empty list.
    if (!frameBlocks(t, stone, T::HAND_NONE)) return true;
    tip(t, numbered("tutorial_7_step", sub), pl(0, 35), -t.sellDialogY());
    t.statEvent("tutor__9_2_lojka_use__300", "tutor__9_2_lojka_use_ok__310");
    arm(t, "pick", stone.front());
    return true;
}

bool blockBomb(T& t, int32_t sub) {
    // The bomb is looked up afresh on each call, so sub-step 1 uses its place after the move made
    // in between, not a remembered one.
    auto bomb = t.nthOfType("bomb", 3);
    if (sub == 0) {
        if (frameBlocks(t, t.groupMask(StoneColor::RED, 2, 5), 1, 30, one(bomb))) {
            tip(t, numbered("tutorial_14_step", sub), pl(0, -t.sellDialogX()), -t.sellDialogY());
            t.statEvent("tutor__12_1_prebomb__350", "tutor__12_1_prebomb_ok__360");
        }
        return true;
    }
    if (sub != 1) return false;
    const auto g = graphicBounds(bomb);
    if (!g) {
        t.nothingToFrame();
        return true;
    }
    // The hole starts 10% across and 20% down the graphic, with the hand at the middle of its
    // lower edge. A graphic at (100, 200) sized 60 by 50 gives the hole (106, 210) and the hand
    // (130, 250).
    frameSingle(t, {g->x + 0.1 * g->width, g->y + 0.2 * g->height},
                {g->x + half(static_cast<int32_t>(g->width)), g->y + g->height}, 30, false);
    tip(t, numbered("tutorial_14_step", sub), pl(0, -t.sellDialogX()), -t.sellDialogY());
    t.statEvent("tutor__12_2_bomb__370", "tutor__12_2_bomb_ok__380");
    t.setActiveZone(*g);
    return true;
}

bool blockBall(T& t, int32_t sub) {
    if (sub != 0) return false;
    // A field without the ball gives an empty list, which ends in nothingToFrame() without a tip
    // or an event.
    if (frameBlocks(t, one(t.nthOfType("ball", 1)), 0, 30)) {
        tip(t, numbered("tutorial_16_step", sub), pl(0, 35), t.sellDialogY());
        t.statEvent("tutor__14_1_ball__410", "tutor__14_1_ball_ok__420");
    }
    return true;
}

bool blockGrid(T& t, int32_t sub) {
    if (sub != 0) return false;
    const Blocks grids = t.getSpecMask("grid", 5);
    // Position 2 is the middle of the five indices, so the hand belongs to block 40 when the
    // blocks come back in the order asked for.
    if (frameBlocks(t, t.maskForIndexBlock({38, 39, 40, 41, 42}), 2, 30, grids))
        tip(t, numbered("tutorial_17_step", sub), pl(0, 35), -t.sellDialogY());
    return true;
}

bool boosterBall(T& t, int32_t sub) {
    switch (sub) {
        case 0:
            if (frameBlocks(t, firstWindowBlocks(t, 81), 31, 160))
                tip(t, numbered("tutorial_15_step", sub), pl(0, 35), t.sellDialogY());
            return true;
        case 1:
            return button(t, "ball", numbered("tutorial_15_step", sub), 0, 0);
        case 2: {
            const Blocks stone = t.groupMask(StoneColor::RED, 1, 12);
            if (!frameBlocks(t, stone, T::HAND_NONE)) return true;
            tip(t, numbered("tutorial_15_step", sub), pl(0, 35), half(t.sellDialogY()));
            // The framed block is also the booster's target, so the hole and the place of use
            // agree.
            arm(t, "ball", stone.front());
            return true;
        }
        default:
            return false;
    }
}

bool boosterNippers(T& t, int32_t sub) {
    if (sub == 0) return button(t, "nippers", numbered("tutorial_13_step", sub), 0, 0);
    if (sub != 1) return false;
    if (!frameBlocks(t, t.getSpecMask("grid", 5), 9, 30)) return true;
    tip(t, numbered("tutorial_13_step", sub), pl(0, 35), half(t.sellDialogY()));
    // No target is given, so arm() does not select a block.
    arm(t, "nippers");
    return true;
}

bool blockEgg(T& t, int32_t sub) {
    if (sub != 0) return false;
    // The egg is the main list and carries the hand; the grids are only extra holes.
    if (frameBlocks(t, one(t.nthOfType("egg", 2)), 0, 30, t.getSpecMask("grid", 5)))
        tip(t, numbered("tutorial_18_step", sub), 0, t.sellDialogY());
    return true;
}

bool boosterCloud(T& t, int32_t sub) {
    if (sub == 0) return button(t, "petard", numbered("tutorial_19_step", sub), 0, 0);
    if (sub != 1) return false;
    Blocks column = t.getRowMask(4);
    // The last block is left out of the holes. The test is needed because pop_back on an empty
    // list is undefined; a list of one becomes empty and is then caught by frameBlocks().
    if (!column.empty()) column.pop_back();
    if (!frameBlocks(t, column, T::HAND_NONE)) return true;
    // This sub-step has no tip of its own, only the holes and the armed booster.
    arm(t, "petard");
    return true;
}

bool blockKey(T& t, int32_t sub) {
    auto key = t.nthOfType("key", 1);
    if (sub == 0) {
        if (frameBlocks(t, t.maskForIndexBlock({66, 67, 68, 69}), 1, 30, one(key)))
            tip(t, numbered("tutorial_20_step", sub), pl(0, -t.sellDialogX()), -t.sellDialogY());
        return true;
    }
    if (sub != 1) return false;
    const auto g = graphicBounds(key);
    if (!g) {
        t.nothingToFrame();
        return true;
    }
    const int32_t w = half(static_cast<int32_t>(g->width));
    const int32_t h = half(static_cast<int32_t>(g->height));
    // Covers the middle half of the graphic's width and the upper half of its height. A graphic at
    // (100, 200) sized 80 by 60 gives w 40 and h 30, so the zone is (120, 200) sized 40 by 30 and
    // the hand stands at (140, 230).
    const vexel::Rect k{g->x + half(w), g->y, static_cast<double>(w), static_cast<double>(h)};
    frameSingle(t, {k.x, k.y}, {k.x + half(w), k.y + k.height}, 30, false);
    // The plain tip: the text alone, not moved.
    t.createHelpDialog(T::_BLUE_HELPDIALOG, LangData::get(numbered("tutorial_20_step", sub)));
    // Only the reduced rectangle is active, unlike the bomb, spring and paint rows, which use the
    // whole graphic.
    t.setActiveZone(k);
    return true;
}

bool boosterKey(T& t, int32_t sub) {
    if (sub == 0) return button(t, "key", numbered("tutorial_21_step", sub), 0, 0);
    if (sub != 1) return false;
    // The list holds at most one block, so position 9 is beyond it and, by the rule of
    // frameBlocks(), no hand is shown.
    if (!frameBlocks(t, one(t.nthOfType("chain", 5)), 9, 30)) return true;
    arm(t, "key");
    return true;
}

/// A single hole over the n-th spring's graphic, the hand at its corner turned 160 degrees.
bool springHole(T& t, int32_t n, const std::string& key, int32_t dx, int32_t dy) {
    const auto g = graphicBounds(t.nthOfType("spring", n));
    if (!g) {
        t.nothingToFrame();
        return true;
    }
    // The hole and the hand share one point here, so the hand's offset by its angle is switched
    // on, unlike in the other single-hole rows.
    frameSingle(t, {g->x, g->y}, {g->x, g->y}, 160, true);
    tip(t, key, dx, dy);
    t.setActiveZone(*g);
    return true;
}

bool blockSpring(T& t, int32_t sub) {
    if (sub != 0) return false;
    return springHole(t, 4, numbered("tutorial_22_step", sub), pl(0, 35), t.sellDialogY());
}

bool blockFrog(T& t, int32_t sub) {
    if (sub != 0) return false;
    if (frameBlocks(t, one(t.nthOfType("iron", 3)), 9, 30))
        tip(t, numbered("tutorial_23_step", sub), pl(0, -t.sellDialogX()), 0);
    return true;
}

bool boosterSpring(T& t, int32_t sub) {
    if (sub == 0) return button(t, "spring", numbered("tutorial_11_step", sub), 0, 0);
    if (sub != 1) return false;
    // This sub-step makes its tip before its holes.
    tip(t, numbered("tutorial_11_step", sub), pl(0, 35), 0);
    const Blocks row = t.getRowMask(8, true);
    // A true result means that the row is not empty, so back() below is valid; the last block of
    // the row is the booster's target.
    if (!frameBlocks(t, row, 9, 30)) return true;
    arm(t, "spring", row.back());
    return true;
}

bool boosterStepBack(T& t, int32_t sub) {
    switch (sub) {
        case 0:
            if (frameBlocks(t, t.groupMask(StoneColor::RED, 2, 1), 9, 30))
                tip(t, numbered("tutorial_24_step", sub), pl(0, 35), t.sellDialogY());
            return true;
        case 1:
            // The last argument asks maskForBooster() to scroll, as the rainbow row does too; the
            // other booster buttons leave it off.
            return button(t, "stepCancel", numbered("tutorial_24_step", sub), pl(0, 35), 0, true);
        case 2:
            if (!frameBlocks(t, firstWindowBlocks(t, 79), T::HAND_NONE)) return true;
            tip(t, numbered("tutorial_24_step", sub), pl(0, -t.sellDialogX()), -t.sellDialogY());
            arm(t, "stepCancel");
            return true;
        default:
            return false;
    }
}

bool blockLotus(T& t, int32_t sub) {
    // Uses the same hold as the yellow level: sub-step 0 stops the field, and the call with 1 must
    // follow to let it move again.
    if (!holdFieldFor(sub)) return false;
    if (frameBlocks(t, t.maskForIndexBlock({48, 56, 57}), 2, 30))
        tip(t, numbered("tutorial_25_step", sub), 0, -t.sellDialogY());
    return true;
}

bool boosterRainbow(T& t, int32_t sub) {
    if (sub == 0) return button(t, "rainbow", numbered("tutorial_26_step", sub), 0, 0, true);
    if (sub != 1) return false;
    // A single index gives one block that is both the hole and the rainbow's target.
    const Blocks block = t.maskForIndexBlock({49});
    if (!frameBlocks(t, block, T::HAND_NONE)) return true;
    tip(t, numbered("tutorial_26_step", sub), 0, -t.sellDialogY());
    arm(t, "rainbow", block.front());
    return true;
}

bool blockUprightSpring(T& t, int32_t sub) {
    if (sub != 0) return false;
    return springHole(t, 2, numbered("tutorial_28_step", sub), 0, 0);
}

bool blockManyColour(T& t, int32_t sub) {
    if (sub != 0) return false;
    // Position 20 needs at least 21 blocks in the list for the hand to be shown.
    if (frameBlocks(t, t.groupMask(StoneColor::GREEN, 33, 1), 20, 160))
        tip(t, numbered("tutorial_29_step", sub), 0, t.sellDialogY());
    return true;
}

bool blockDoubleGrid(T& t, int32_t sub) {
    if (sub != 0) return false;
    const Blocks yellow = t.groupMask(StoneColor::YELLOW, 5, 1);
    // The grids and the blue group are joined because frameBlocks() takes just one extra list. The
    // hand position refers to the yellow group.
    const Blocks more = plus(t.getSpecMask("grid", 15), t.groupMask(StoneColor::BLUE, 5, 1));
    if (frameBlocks(t, yellow, 9, 30, more))
        tip(t, numbered("tutorial_30_step", sub), pl(0, 35), t.sellDialogY());
    return true;
}

bool blockMould(T& t, int32_t sub) {
    if (sub != 0) return false;
    if (frameBlocks(t, t.getSpecMask("chestnut", 3), 9, 30))
        tip(t, numbered("tutorial_31_step", sub), pl(0, 35), -t.sellDialogY());
    return true;
}

bool blockPaint(T& t, int32_t sub) {
    if (sub != 0) return false;
    const auto g = graphicBounds(t.nthOfType("paint", 2));
    if (!g) {
        t.nothingToFrame();
        return true;
    }
    // The hole starts at the graphic's top left corner and the hand stands at the middle of the
    // lower edge: a graphic at (100, 200) sized 61 by 50 puts the hand at (130, 250).
    frameSingle(t, {g->x, g->y}, {g->x + half(static_cast<int32_t>(g->width)), g->y + g->height}, 30, false);
    tip(t, numbered("tutorial_32_step", sub), 0, t.sellDialogY());
    t.setActiveZone(*g);
    return true;
}

using Row = bool (*)(T&, int32_t);

/// The ids with a script, in the order that decides between two variables of one value.
const std::vector<std::pair<int32_t*, Row>>& script() {
    // Built once, on the first call. It stores addresses, not values, so an id that is changed
    // later is still matched correctly. A new row function does nothing until it is listed here.
    static const std::vector<std::pair<int32_t*, Row>> rows = {
        {&TutorialStep::TUTOR_GREEN_ROADPOINT, greenRoadPoint},
        {&TutorialStep::TUTOR_PINK_ROADPOINT, pinkRoadPoint},
        {&TutorialStep::TUTOR_BLUE_ROADPOINT, blueRoadPoint},
        {&TutorialStep::TUTOR_YELLOW_ROADPOINT, yellowRoadPoint},
        {&TutorialStep::TUTOR_FIRST_PLAY, firstPlay},
        {&TutorialStep::TUTOR_TRYCLICK, tryClick},
        {&TutorialStep::TUTOR_USE_CLOAD, useCloud},
        {&TutorialStep::TUTOR_SAVE_PETS, savePets},
        {&TutorialStep::TUTOR_BLOCK_X2, blockX2},
        {&TutorialStep::TUTOR_BLUE_LEVEL, blueLevel},
        {&TutorialStep::TUTOR_YELLOW_LEVEL, yellowLevel},
        {&TutorialStep::TUTOR_BOOSTER_LOJKA, boosterSpoon},
        {&TutorialStep::TUTOR_BLOCK_BALL, blockBall},
        {&TutorialStep::TUTOR_BOOSTER_BALL, boosterBall},
        {&TutorialStep::TUTOR_BLOCK_BOMB, blockBomb},
        {&TutorialStep::TUTOR_BLOCK_GRID, blockGrid},
        {&TutorialStep::TUTOR_BOOSTER_NIPPERS, boosterNippers},
        {&TutorialStep::TUTOR_BLOCK_EGG, blockEgg},
        {&TutorialStep::TUTOR_BOOSTER_CLOAD, boosterCloud},
        {&TutorialStep::TUTOR_BLOCK_KEY, blockKey},
        {&TutorialStep::TUTOR_BOOSTER_KEY, boosterKey},
        {&TutorialStep::TUTOR_BLOCK_JABA, blockFrog},
        {&TutorialStep::TUTOR_BLOCK_SPRING, blockSpring},
        {&TutorialStep::TUTOR_BOOSTER_SPRING, boosterSpring},
        {&TutorialStep::TUTOR_BOOSTER_TIMEBACK, boosterStepBack},
        {&TutorialStep::TUTOR_BLOCK_LOTUS, blockLotus},
        {&TutorialStep::TUTOR_BOOSTER_RAINBOW, boosterRainbow},
        {&TutorialStep::TUTOR_BLOCK_VSPRING, blockUprightSpring},
        {&TutorialStep::TUTOR_BLOCK_MULTIBLOCK, blockManyColour},
        {&TutorialStep::TUTOR_BLOCK_X2GRID, blockDoubleGrid},
        {&TutorialStep::TUTOR_BLOCK_MOULD, blockMould},
        {&TutorialStep::TUTOR_BLOCK_SIROP, blockPaint},
    };
    return rows;
}

}  // namespace

TutorialBase::ScriptResult TutorialBase::runScript(int32_t id, int32_t nextStep) {
    // The first variable that equals the id decides, even if its row then returns false; a later
    // one with the same value is not tried.
    for (const auto& [variable, row] : script()) {
        if (*variable != id) continue;
        // A row's false means that the id is known but has no such sub-step, which is kept apart
        // from NoScript, the answer for an id that no row has.
        return row(*this, nextStep) ? ScriptResult::Drawn : ScriptResult::NoSubStep;
    }
    return ScriptResult::NoScript;
}

}  // namespace nestora
