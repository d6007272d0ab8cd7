// The overlay's drawing: the shade and its holes, the hand, the tip, the block pickers and the
// framing of booster buttons and of the confirmation panel's apply button.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "game/config/StoneColor.h"
#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/BoosterManager.h"
#include "game/gameplay/Field.h"
#include "game/gameplay/IngameWindow.h"
#include "game/gameplay/blocks/Block.h"
#include "game/gui/dialogs/FrameLayout.h"
#include "game/gui/dialogs/MenuInGame.h"
#include "game/gui/dialogs/MenuTips.h"
#include "game/gui/dialogs/MenuYesNo.h"
#include "game/gui/dialogs/boosterPanel/BaseBoosterPanel.h"
#include "game/gui/dialogs/elements/tucha/TuchaFunuy.h"
#include "game/gui/dialogs/elements/tucha/TuchaInActive.h"
#include "game/gui/dialogs/elements/tucha/TuchaMain.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/BaseVexelGameElement.h"
#include "game/gui/tutorial/TipPlacement.h"
#include "game/gui/tutorial/TutorialBase.h"
#include "game/mobile/Config.h"
#include "game/statistics/KroStatistics.h"
#include "game/utils/Log.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"

namespace nestora {

namespace {

/// The in-level carousel: the one booster strip inside the level screen's HUD.
std::shared_ptr<BaseBoosterPanel> findCarousel(const std::shared_ptr<vexel::DisplayNode>& node) {
    if (!node) return nullptr;
    if (auto panel = std::dynamic_pointer_cast<BaseBoosterPanel>(node)) return panel;
    if (auto* group = dynamic_cast<vexel::DisplayGroup*>(node.get()))
        for (const auto& child : group->children())
            if (auto found = findCarousel(child)) return found;
    return nullptr;
}

/// The first picture in a node's subtree, or null.
const vexel::ImageNode* firstPicture(const vexel::DisplayNode& node) {
    if (const auto* image = dynamic_cast<const vexel::ImageNode*>(&node)) return image;
    if (const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&node))
        for (const auto& child : group->children())
            if (const auto* found = firstPicture(*child)) return found;
    return nullptr;
}

/// Whether the hand, pointing up from `tipY`, reaches below the stage's bottom edge: its
/// picture (as its first frame draws it) hangs under its fingertip. A hand without a picture
/// (its art missing) reaches nowhere.
bool runsBelowStage(vexel::DisplayNode& hand, double tipY) {
    if (auto* element = dynamic_cast<BaseVexelGameElement*>(&hand)) element->tick();
    const auto* picture = firstPicture(hand);
    if (!picture) return false;
    const double height = picture->getBounds(&hand).height * std::abs(hand.scaleY());
    return height > 0 && tipY + height > Config::stageHeight;
}

}  // namespace

// ----- the shade

vexel::CpuImage TutorialBase::newShadeBitmap() const {
    const auto* stage = stageOrNull();
    const int w = stage ? static_cast<int>(stage->stageWidth() * _H_SCALE) : 0;
    const int h = stage ? static_cast<int>(stage->stageHeight() * _H_SCALE) : 0;
    vexel::CpuImage image(w, h);
    image.fill(0x000000, SHADE_ALPHA);
    return image;
}

std::shared_ptr<vexel::ImageNode> TutorialBase::shadeFromBitmap() {
    if (!bmDataBG_) return nullptr;
    auto image = std::make_shared<vexel::ImageNode>(bmDataBG_->upload(_MASK_NAME, _H_SCALE));
    image->setName(_MASK_NAME);
    image->setTouchable(false);
    return image;
}

void TutorialBase::eraseBlockHole(vexel::Point topLeft) {
    holes_.push_back(
        {topLeft.x, topLeft.y, static_cast<double>(_sizeBlockWidth), static_cast<double>(_sizeBlockHeight)});
    if (Config::isIngame) framesField_ = true;
    const auto w = static_cast<int32_t>(_sizeBlockWidth * _H_SCALE);
    const auto h = static_cast<int32_t>(_sizeBlockHeight * _H_SCALE);
    bmDataBG_->eraseRoundRect(topLeft.x * _H_SCALE, topLeft.y * _H_SCALE, w, h, w / 2, h / 2,
                              BLOCK_BLUR * _H_SCALE);
}

std::shared_ptr<vexel::ImageNode> TutorialBase::createSquareMaskArea(
    const std::vector<std::shared_ptr<Block>>& blocks, double angle, int32_t handPosition,
    const std::vector<std::shared_ptr<Block>>& more, bool withHand) {
    _pointBlock = blocks;
    bmDataBG_ = newShadeBitmap();
    std::vector<std::shared_ptr<Block>> all = blocks;
    all.insert(all.end(), more.begin(), more.end());
    const auto* stage = stageOrNull();
    for (size_t i = 0; i < all.size(); ++i) {
        if (!all[i]) continue;
        const vexel::Rect bounds = all[i]->getBounds(stage);
        eraseBlockHole({bounds.x, bounds.y});
        if (withHand && handPosition >= 0 && static_cast<size_t>(handPosition) == i)
            _helpArrow = createArrow({bounds.x, bounds.y}, angle, _POINTER_TYPE, 1, true);
    }
    return shadeFromBitmap();
}

std::shared_ptr<vexel::ImageNode> TutorialBase::createSingleSquareMask(vexel::Point point) {
    bmDataBG_ = newShadeBitmap();
    eraseBlockHole(point);
    return shadeFromBitmap();
}

std::shared_ptr<vexel::ImageNode> TutorialBase::createCircleMaskArea(vexel::Point centre, int32_t radius,
                                                                     bool fresh) {
    if (fresh || !bmDataBG_) bmDataBG_ = newShadeBitmap();
    holes_.push_back({centre.x - radius, centre.y - radius, 2.0 * radius, 2.0 * radius});
    bmDataBG_->eraseCircle(centre.x * _H_SCALE, centre.y * _H_SCALE, radius * _H_SCALE,
                           CIRCLE_BLUR * _H_SCALE);
    return shadeFromBitmap();
}

// ----- the hand and the tip

std::shared_ptr<vexel::DisplayNode> TutorialBase::createArrow(vexel::Point point, double angle,
                                                              const std::string& elementName, double scale,
                                                              bool offsetByAngle) {
    auto hand = GameElementCreater::get(elementName);
    if (!hand) return nullptr;
    hand->setScale(Config::my_dialog_scale * Config::scaleFactor * scale);
    hand->setTouchable(false);
    hand->setRotation(angle * std::numbers::pi / 180);
    vexel::Point offset{0, 0};
    if (offsetByAngle) {
        const int32_t w = _sizeBlockWidth;
        const int32_t h = _sizeBlockHeight;
        if (angle >= 0 && angle <= 90)
            offset = {static_cast<double>(w / 2), static_cast<double>(h)};
        else if (angle > 90 && angle <= 180)
            offset = {0, static_cast<double>(h / 2)};
        else if (angle > 180 && angle <= 240)
            offset = {static_cast<double>(w / 2), 0};
        else if (angle > 240 && angle <= 330)
            offset = {static_cast<double>(w), static_cast<double>(h / 2)};
    }
    hand->setPosition(point.x + offset.x, point.y + offset.y);
    // A hand pointing up from under a block of the field's lowest row stands below the window
    // where the field reaches the window's bottom (a landscape window): it then points at the
    // same block from above, turned half a turn, from the middle of the block's top edge.
    if (offsetByAngle && angle >= 0 && angle <= 90 && runsBelowStage(*hand, point.y + offset.y)) {
        hand->setRotation((angle + 180) * std::numbers::pi / 180);
        hand->setPosition(point.x + static_cast<double>(_sizeBlockWidth / 2), point.y);
    }
    return hand;
}

void TutorialBase::createHelpDialog(const std::string& kind, const std::string& text, int32_t dx, int32_t dy,
                                    bool closable, bool modal) {
    const bool closed = kind == _GREEN_HELPDIALOG ? true : closable;
    std::shared_ptr<MenuTips> tip;
    try {
        // A tip of the overlay never takes part in the dialog queue: it leaves with the overlay.
        tip = std::make_shared<MenuTips>(text, closed, modal, [](const std::string&) {});
    } catch (const LayoutError& e) {
        Log::add("[TutorialBase] " + std::string(e.what()));
        return;
    }
    if (const auto& inner = tip->dialog()) inner->setPosition(inner->x() + dx, inner->y() + dy);
    _sDialog = tip;
}

namespace {

/// The pictures of a rocket level's cloud above the field, as it shows: the charging cloud's
/// rainbow or the charged cloud with its plate, and the charge. Its sparkles' wide holder is
/// left out.
void addCloud(const vexel::Stage& stage, std::vector<vexel::Rect>& out) {
    const auto cloud = TuchaMain::tuchka.lock();
    if (!cloud || !cloud->stage() || !cloud->visible()) return;
    const auto add = [&](const std::shared_ptr<vexel::DisplayNode>& node) {
        if (node && node->visible() && node->stage()) out.push_back(node->getBounds(&stage));
    };
    for (const std::string& name :
         {TuchaInActive::TEXT_TUCHA, TuchaInActive::TUCHA_ANGRY, TuchaInActive::TUCHA_ADD_PLASHKA2})
        add(cloud->part(name));
    if (const auto funny = cloud->part(TuchaInActive::TUCHA_FUNNY); funny && funny->visible())
        if (const auto* element = dynamic_cast<const TuchaFunuy*>(funny->object().get()))
            add(element->part(TuchaFunuy::TUCHA_RAINBOW));
}

/// The parts of the level screen the player plays on under the shade: the field's window, the
/// score panel, the cloud of a rocket level, and the booster strip or an armed booster's panel
/// (none on the map).
std::vector<vexel::Rect> playArea(const vexel::Stage& stage) {
    std::vector<vexel::Rect> out;
    if (!Config::isIngame) return out;
    if (auto field = Field::instance(); field && field->container())
        if (auto* window = dynamic_cast<vexel::DisplayGroup*>(field->container()->parent());
            window && window->clipRect()) {
            const vexel::Rect clip = *window->clipRect();
            const vexel::Point a = window->localToGlobal({clip.x, clip.y});
            const vexel::Point b = window->localToGlobal({clip.x + clip.width, clip.y + clip.height});
            out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)});
        }
    if (auto screen = std::dynamic_pointer_cast<MenuInGame>(IngameWindow::gameContainer())) {
        if (auto score = screen->scorePanelBounds()) out.push_back(*score);
        if (const auto& strip = screen->boosterPanel(); strip && strip->visible() && strip->stage())
            out.push_back(strip->getBounds(&stage));
    }
    addCloud(stage, out);
    // An armed booster's panel stands where the strip was: the player applies there.
    if (const auto& panel = BoosterManager::activeBooster(); panel && panel->stage())
        out.push_back(panel->getBounds(&stage));
    return out;
}

/// The box around the pictures under `node` on the stage (empty without any). An empty group
/// counts as a point where it stands in the display list's own measure; the hand's layout holds
/// one far from its picture.
vexel::Rect picturesBox(const vexel::DisplayNode& node, const vexel::Stage& stage) {
    const auto* group = dynamic_cast<const vexel::DisplayGroup*>(&node);
    if (!group) return node.getBounds(&stage);
    vexel::Rect all;
    for (int i = 0; i < group->numChildren(); ++i)
        all = all.united(picturesBox(*group->getChildAt(i), stage));
    return all;
}

/// Where a hand may reach on the stage: the square its picture can turn in about its anchor
/// (its clip builds the picture over its first frames, and the overlay may not stand on the
/// stage yet, at the stage's origin), with what it has drawn so far.
vexel::Rect handArea(const vexel::DisplayNode& hand, const vexel::Stage& stage) {
    constexpr double HAND_REACH = 130;
    const vexel::Point at = hand.localToGlobal({0, 0});
    const double r = HAND_REACH * std::abs(hand.scaleX());
    vexel::Rect area{at.x - r, at.y - r, 2 * r, 2 * r};
    const vexel::Rect drawn = hand.stage() ? picturesBox(hand, stage) : vexel::Rect{};
    if (!drawn.isEmpty()) {
        const double right = std::max(area.right(), drawn.right()),
                     bottom = std::max(area.bottom(), drawn.bottom());
        area.x = std::min(area.x, drawn.x);
        area.y = std::min(area.y, drawn.y);
        area.width = right - area.x;
        area.height = bottom - area.y;
    }
    return area;
}

}  // namespace

void TutorialBase::placeTip() {
    const auto* stage = stageOrNull();
    const auto& inner = _sDialog ? _sDialog->dialog() : nullptr;
    if (!stage || !inner) return;
    std::vector<vexel::Rect> needed = holes_;
    for (const auto& hand : {_helpArrow, getChildByName(_POINTER_NAME), stage->getChildByName(_POINTER_NAME)})
        if (hand) needed.push_back(handArea(*hand, *stage));
    const double scale = inner->scaleX();
    const vexel::Point centre = inner->localToGlobal({0, 0});
    const vexel::Rect tip{centre.x - MenuTips::BODY_WIDTH * scale / 2,
                          centre.y - MenuTips::BODY_HEIGHT * scale / 2, MenuTips::BODY_WIDTH * scale,
                          MenuTips::BODY_HEIGHT * scale};
    const vexel::Rect screen{0, 0, stage->stageWidth(), stage->stageHeight()};
    const std::vector<vexel::Rect> inView = playArea(*stage);
    const TipPlacement::Spot spot = TipPlacement::place(screen, tip, needed, inView);
    inner->setScale(scale * spot.scale);
    inner->setPosition(inner->x() + spot.centre.x - centre.x, inner->y() + spot.centre.y - centre.y);
    const double w = tip.width * spot.scale, h = tip.height * spot.scale;
    const vexel::Rect box{spot.centre.x - w / 2, spot.centre.y - h / 2, w, h};
    const bool overPlay = std::any_of(inView.begin(), inView.end(),
                                      [&](const vexel::Rect& r) { return TipPlacement::overlaps(box, r); });
    Log::add("[TutorialBase] tip", static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(w),
             static_cast<int>(h), overPlay ? "over the play area" : "off the play area");
}

// ----- the block pickers

std::vector<std::shared_ptr<Block>> TutorialBase::getRowMask(int32_t n, bool row) {
    _mask = std::make_shared<vexel::DisplayGroup>();
    auto field = Field::instance();
    _pointBlock = field ? field->rowMaskBlockForTutorial(n, row) : std::vector<std::shared_ptr<Block>>{};
    return _pointBlock;
}

std::vector<std::shared_ptr<Block>> TutorialBase::getFullFieldMask() {
    auto field = Field::instance();
    _pointBlock = field ? field->fullFieldMaskForTutorial() : std::vector<std::shared_ptr<Block>>{};
    return _pointBlock;
}

std::vector<std::shared_ptr<Block>> TutorialBase::maskForIndexBlock(const std::vector<int32_t>& positions) {
    const auto all = getFullFieldMask();
    std::vector<std::shared_ptr<Block>> out;
    for (int32_t p : positions)
        if (p >= 0 && static_cast<size_t>(p) < all.size()) out.push_back(all[static_cast<size_t>(p)]);
    return out;
}

std::vector<std::shared_ptr<Block>> TutorialBase::getSpecMask(const std::string& type, int32_t count) {
    std::vector<std::shared_ptr<Block>> out;
    auto field = Field::instance();
    if (!field) return out;
    for (int32_t k = 1; k <= count; ++k) {
        auto found = field->getMaskBlockForTutorial(type, std::nullopt, 0, k);
        if (found && !found->empty()) out.push_back(found->front());
    }
    return out;
}

std::vector<std::shared_ptr<Block>> TutorialBase::groupMask(const std::string& colour, int32_t size,
                                                            int32_t k) {
    auto field = Field::instance();
    if (!field) return {};
    auto found = field->getMaskBlockForTutorial("stone", std::vector<std::string>{colour}, size, k);
    return found.value_or(std::vector<std::shared_ptr<Block>>{});
}

std::shared_ptr<Block> TutorialBase::nthOfType(const std::string& type, int32_t k) {
    auto field = Field::instance();
    if (!field) return nullptr;
    auto found = field->getMaskBlockForTutorial(type, std::nullopt, 1, k);
    return found && !found->empty() ? found->front() : nullptr;
}

// ----- booster buttons and the confirmation panel

void TutorialBase::maskForBooster(const std::string& boosterType, std::function<void()> callback,
                                  bool movePanel) {
    BoosterManager::freeBooster();
    auto carousel = findCarousel(IngameWindow::gameContainer());
    if (!carousel) {
        nothingToFrame();
        return;
    }
    std::weak_ptr<TutorialBase> weak = std::static_pointer_cast<TutorialBase>(shared_from_this());
    const int32_t subStep = _langDataStep;
    auto frame = [weak, subStep, boosterType, callback,
                  carouselWeak = std::weak_ptr<BaseBoosterPanel>(carousel)] {
        auto self = weak.lock();
        auto strip = carouselWeak.lock();
        // The sub-step may have ended while the strip was scrolling.
        if (!self || self->finished_ || instance != self.get() || self->_langDataStep != subStep) return;
        auto button = strip ? strip->getButtonByBoosterType(boosterType) : nullptr;
        const auto* stage = self->stageOrNull();
        if (!button || !stage || !button->stage()) {
            self->nothingToFrame();
            return;
        }
        self->_obj = button;
        const vexel::Rect r = button->getBounds(stage);
        auto image =
            self->createCircleMaskArea({std::floor(r.x + 0.6 * r.width), std::floor(r.y + r.height / 2)},
                                       static_cast<int32_t>(r.width), true);
        if (auto old = self->_mask->getChildByName(_MASK_NAME)) old->removeFromParent(true);
        if (image) self->_mask->addChild(image);
        if (auto hand =
                self->createArrow({std::floor(r.x + r.width / 2), r.y}, 180, _POINTER_TYPE, 1, false)) {
            hand->setName(_POINTER_NAME);
            self->addChild(hand);
        }
        if (callback) callback();
        self->addTips();
        self->_activeZone = vexel::Rect{r.x + 17 * self->_scale, r.y, r.width - 17 * self->_scale, r.height};
    };
    if (movePanel)
        carousel->movePanelForTutorial(frame);
    else
        frame();
}

void TutorialBase::listenForApplyButton() {
    if (yesNoShown_.active()) return;
    yesNoShown_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::SHOWED_DIALOG_YES_NO, [this](const GameEvent&) { addMaskForBtnApply(); });
}

void TutorialBase::addMaskForBtnApply() {
    const auto& panel = BoosterManager::activeBooster();
    const vexel::Rect r = panel ? panel->getRectangleOfButtonApply() : vexel::Rect{};
    auto* stage = stageOrNull();
    if (!panel || !stage || (r.width <= 0 && r.height <= 0)) {
        Log::add("Error: Can't get button apply from dialog Yes-No!");
        return;
    }
    if (!_mask) return;
    if (auto old = _mask->getChildByName(_MASK_NAME)) old->removeFromParent(true);
    if (auto image = createCircleMaskArea({std::floor(r.x + r.width / 2), std::floor(r.y + r.height / 2)},
                                          static_cast<int32_t>(r.width), false))
        _mask->addChild(image);
    if (auto hand = createArrow({r.x, r.y + r.height / 2}, 120, _POINTER_TYPE, 0.7, false)) {
        hand->setName(_POINTER_NAME);
        stage->addChild(hand);
    }
    _activeZone = r;
}

// ----- analytics and the empty sub-step

void TutorialBase::statEvent(const std::string& event, const std::optional<std::string>& completion) {
    KroStatistics::trackCustom(event);
    sentEvents_.push_back(event);
    _eventWhenCompleted = completion;
}

void TutorialBase::nothingToFrame() {
    Log::add("[TutorialBase] nothing to frame", "id " + std::to_string(_level * 10 + _step),
             "sub-step " + std::to_string(_langDataStep));
    shadeImage_.reset();
    if (_helpArrow) _helpArrow->removeFromParent(true);
    _helpArrow.reset();
    _sDialog.reset();
    _pointBlock.clear();
    if (_mask) _mask->removeChildren(0, -1, true);
}

}  // namespace nestora
