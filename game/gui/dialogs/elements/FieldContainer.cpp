/*
 * Holds the field's blocks in a clipped layer, then scales and centres that layer between the
 * score panel and the booster carousel. The dialog lookup comes first because it remembers the
 * dialog in which `init` searches for the mask; `init` must precede the first measure, which reads
 * the clipping rectangle. In the phone layouts two panel signals then trigger `setSize`, which
 * measures in portrait, places the field and announces the result. Browser layouts skip the
 * signals and scale the whole container by the stage size. The scale and the signal count are
 * static, so each new container resets them for all readers.
 */
#include "game/gui/dialogs/elements/FieldContainer.h"

#include <algorithm>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/Field.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/mobile/Config.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
// Room kept below the field for the booster carousel, in design pixels.
constexpr double BOTTOM_ROOM = 150;
// Subtracted once from the stage width, so it is the margin of both sides together.
constexpr double SIDE_MARGIN = 15;
// Room kept between the score panel's lower edge and the top of the field, in design pixels.
constexpr double CLOUD_ROOM = 140;
// The clipping leaves a few units around the window for the blocks' outlines.
constexpr double CLIP_BORDER = 5;
// With the parent at scale 1 the clipping runs from -5 to -5 + 638 = 633, three units past the 630
// wide window.
constexpr double CLIP_EXTRA_WIDTH = 8;
}  // namespace

// Shared by all containers and held weakly, so remembering the dialog does not keep it alive;
// `init` has to cope with an expired one.
std::weak_ptr<vexel::DisplayGroup>& FieldContainer::dialogIngame() {
    static std::weak_ptr<vexel::DisplayGroup> held;
    return held;
}

double FieldContainer::xWidthOffest() {
    return SIDE_MARGIN * Config::scaleFactor;
}

double FieldContainer::cloudHeight() {
    return CLOUD_ROOM * Config::scaleFactor;
}

// Searches direct children and stops at the first part with the field's name. The dialog is
// remembered even when the result is null.
std::shared_ptr<FieldContainer> FieldContainer::getFieldInDialog(
    const std::shared_ptr<vexel::DisplayGroup>& dialog) {
    if (!dialog) return nullptr;
    dialogIngame() = dialog;
    for (const auto& child : dialog->children()) {
        if (child->name() != NAME_FIELD) continue;
        auto* part = dynamic_cast<vexel::DisplayGroup*>(child.get());
        if (!part || part->numChildren() == 0) return nullptr;
        return std::dynamic_pointer_cast<FieldContainer>(part->getChildAt(0));
    }
    return nullptr;
}

FieldContainer::FieldContainer() {
    setName("FieldContainer");
    // Each level screen measures its own field: a scale kept from an earlier level was taken
    // from that level's panels.
    activeScale = -1;
    countShowElements = 0;
    containerField_ = std::make_shared<vexel::DisplayGroup>();
    containerField_->setName("containerField");
    if (auto field = Field::instance(); field && field->container())
        containerField_->addChild(field->container());
    // Added after the block container, so animations draw above the blocks and share their scale
    // and clipping.
    layerAnimation_ = std::make_shared<vexel::DisplayGroup>();
    layerAnimation_->setName("layerAnimation");
    containerField_->addChild(layerAnimation_);
    addChild(containerField_);
    layerEffects_ = std::make_shared<vexel::DisplayGroup>();
    layerEffects_->setName("layerEffects");
    addChild(layerEffects_);
    setPosition(-WINDOW / 2, -WINDOW / 2);
    // Browser scaling depends on the stage alone, so there are no panel signals to wait for.
    if (Config::isSocialGUI) return;
    auto& bus = VexelGlobalEventDispatcher::instance();
    panelLoaded_ = bus.addEventListener(EngineEvents::BOOSTER_PANEL_IN_GAME_LOAD,
                                        [this](const GameEvent&) { onPanelShown(); });
    scoreShown_ = bus.addEventListener(EngineEvents::COMPLITE_SHOW_SCORE_BAR,
                                       [this](const GameEvent&) { onPanelShown(); });
}

FieldContainer::~FieldContainer() = default;

// The count is cleared after `setSize`, which would refuse a first measure with fewer than two
// signals. The pin keeps this object alive through the calcsize listeners, as its members are
// still used afterwards. Dropping both subscriptions makes this a one-time step for the container.
void FieldContainer::onPanelShown() {
    ++countShowElements;
    if (countShowElements < SIGNALS_NEEDED) return;
    auto pin = shared_from_this();
    setSize();
    countShowElements = 0;
    panelLoaded_.reset();
    scoreShown_.reset();
}

// Browser layouts accept the mask text anywhere in the name, phone layouts need the exact name;
// the first match wins.
std::shared_ptr<vexel::DisplayNode> FieldContainer::findMask(const vexel::DisplayGroup& dialog) const {
    for (const auto& child : dialog.children()) {
        const bool isMask = Config::isSocialGUI ? child->name().find(NAME_MASK) != std::string::npos
                                                : child->name() == RED_MASK;
        if (isMask) return child;
    }
    return nullptr;
}

void FieldContainer::init() {
    auto dialog = dialogIngame().lock();
    maskShadow_ = dialog ? findMask(*dialog) : nullptr;
    // Without a mask the clipping height is 0, and the measure then skips its vertical limits.
    const double m = maskShadow_ ? maskShadow_->height() : 0;
    double s = parent() ? parent()->scaleX() : 1;
    if (s == 0 || !std::isfinite(s)) s = 1;
    // Dividing by the parent's scale keeps the visible height equal to the mask's. For a mask of
    // 600 and a parent scale of 2, the height is 300 and y is (600 - 300) / 2 - 5 = 145; the
    // rectangle's middle stays at 600 / 2 - 5 = 295 for every scale.
    rectangleField_ = {-CLIP_BORDER, (m - m / s) / 2 - CLIP_BORDER, WINDOW + CLIP_EXTRA_WIDTH / s, m / s};
    containerField_->setClipRect(rectangleField_);
    if (maskShadow_) maskShadow_->removeFromParent(true);
}

// Walks up from the parent to the nearest level screen; null while the container is not attached
// below one.
MenuInGame* FieldContainer::screen() const {
    for (auto* node = parent(); node; node = node->parent())
        if (auto* menu = dynamic_cast<MenuInGame*>(node)) return menu;
    return nullptr;
}

void FieldContainer::setSize() {
    if (Config::isSocialGUI) {
        setSizeForBrowser();
        return;
    }
    // Before the first measure the panels must have arrived, since their bounds limit the scale.
    // Once a scale is known, this call just places the field with it again.
    if (activeScale == -1 && countShowElements < SIGNALS_NEEDED) return;
    auto pin = shared_from_this();
    bool computed = false;
    if (Config::isPortrait && activeScale == -1) {
        if (auto* menu = screen()) {
            computeActiveScale(*menu);
            computed = true;
        }
    }
    placeAtScale(computed);
}

void FieldContainer::measureAgain() {
    // Not measured yet: the measure still to come takes the stage as it is then.
    if (Config::isSocialGUI || !Config::isPortrait || activeScale == -1) return;
    auto pin = shared_from_this();
    auto* menu = screen();
    // Leaves the earlier scale and placement untouched when no level screen is above.
    if (!menu) return;
    // Measured as at the level's start: the holder unscaled, at minus half the window.
    containerField_->setScale(1);
    layerEffects_->setScale(1);
    setPosition(-WINDOW / 2, -WINDOW / 2);
    computeActiveScale(*menu);
    placeAtScale(true);
}

// The border and the calcsize listeners come last because they may read the new scale and
// position.
void FieldContainer::placeAtScale(bool computed) {
    // Landscape leaves the field unscaled; it is still placed and reported, or the level
    // would wait for "calcsize" for ever.
    const double scale = Config::isPortrait ? fieldScale() : 1;
    containerField_->setScale(scale);
    layerEffects_->setScale(scale);
    // Half of the scaled nine-cell window: at scale 0.8 this is -(70 * 0.8 * 9 / 2) = -252, which
    // keeps the field's centre on the part's origin.
    setPosition(-(CELL * scale * 9 / 2), -(CELL * scale * 9 / 2));
    if (parent()) parent()->setY(0);
    if (computed)
        if (auto* menu = screen()) menu->updateIngameBorder();
    VexelGlobalEventDispatcher::instance().dispatchEventWith(EngineEvents::CALCSIZE);
}

// Takes the smallest of three limits: stage width, room above the centre and room below it. The
// field grows evenly from its centre, hence the doubled distances. With both config factors 1, a
// 720 x 1280 stage, centre 600, height 630 and a score panel ending at 200, the width allows 705 /
// 630 = 1.12, the top (600 - 340) * 2 / 630 = 0.83 and the bottom (1130 - 600) * 2 / 630 = 1.68,
// so 0.83 is kept.
void FieldContainer::computeActiveScale(MenuInGame& screen) {
    const double widthScale = (Config::stageWidth - xWidthOffest()) / WINDOW;
    double a = widthScale;
    const double lower = Config::stageHeight - BOTTOM_ROOM * Config::my_dialog_scale * Config::scaleFactor;
    // The visible window: the clipping rectangle on the stage (the blocks' own bounds would
    // move the centre whenever an edge row has empty cells).
    const vexel::Point top = containerField_->localToGlobal({rectangleField_.x, rectangleField_.y});
    const vexel::Point bottom =
        containerField_->localToGlobal({rectangleField_.x, rectangleField_.y + rectangleField_.height});
    const double c = (top.y + bottom.y) / 2;
    const double h = rectangleField_.height * containerField_->scaleY();
    if (h > 0) {
        if (auto score = screen.scorePanelBounds()) {
            const double upper = score->y + score->height + cloudHeight() * Config::my_dialog_scale;
            a = std::min(a, (c - upper) * 2 / h);
        }
        a = std::min(a, (lower - c) * 2 / h);
    }
    // No room at all (a panel reaching past the field's centre): the field keeps the width's
    // scale rather than vanishing or turning over.
    if (!(a > 0) || !std::isfinite(a)) a = widthScale;
    activeScale = a;
}

void FieldContainer::setSizeForBrowser() {
    // The smaller ratio lets the default-size layout fit the stage in both directions.
    const double s = std::min(Config::stageWidth / static_cast<double>(Config::DEFAULT_W_SIZE),
                              Config::stageHeight / static_cast<double>(Config::DEFAULT_H_SIZE));
    setScale(s);
    setPosition(-WINDOW / 2 * s, -WINDOW / 2 * s);
    auto* holder = parent();
    if (!holder) return;
    // The holder's start position is kept from the first call, so repeated resizes scale the
    // layout's values and do not add up. Zero in both fields also means not read yet; a holder at
    // 0, 0 is simply read again.
    if (startXPosition_ == 0 && startYPosition_ == 0) {
        startXPosition_ = holder->x();
        startYPosition_ = holder->y();
    }
    holder->setY(startYPosition_ * Config::stageHeight / Config::DEFAULT_H_SIZE);
    holder->setX(startXPosition_ * Config::stageWidth / Config::DEFAULT_W_SIZE);
}

// Subscriptions go first, so no late panel signal can reach layers that are already gone. The
// container must not be measured or placed afterwards, as its layers are null.
void FieldContainer::destroy() {
    panelLoaded_.reset();
    scoreShown_.reset();
    // The parent check matters because the block container may already hang in another holder,
    // which must keep it. It has to leave before the disposing removal of the children below.
    if (auto field = Field::instance();
        field && field->container() && field->container()->parent() == containerField_.get())
        containerField_->removeChild(field->container().get());
    for (auto* layer : {&layerAnimation_, &layerEffects_}) {
        if (!*layer) continue;
        (*layer)->removeChildren(0, -1, true);
        (*layer)->removeFromParent(true);
        layer->reset();
    }
    if (containerField_) {
        containerField_->removeChildren(0, -1, true);
        containerField_->removeFromParent(true);
        containerField_.reset();
    }
    if (maskShadow_) {
        maskShadow_->dispose();
        maskShadow_.reset();
    }
    dialogIngame().reset();
    rectangleField_ = {};
    removeFromParent(true);
}

void FieldContainer::resetForTests() {
    activeScale = -1;
    countShowElements = 0;
    dialogIngame().reset();
}

namespace {
const vexel::TestReset resetsFieldContainer{vexel::ResetStage::Services, &FieldContainer::resetForTests};
}  // namespace

}  // namespace nestora
