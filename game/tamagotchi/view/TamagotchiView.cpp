/*
 * Runs the pet screen: it builds a scene over a strip of ground, fills it from the player's pet
 * model and moves it with the window. The model's events drive the indicators and put items into
 * the scene or take them out, while a per-frame function refreshes the indicators and sorts the
 * drawing order. A resize carries the pet, its destination and the items over as fractions of the
 * strip. Both teardown paths take the frame function off the player and empty the model of this
 * screen's items and views, since the model outlives the screen.
 */
#include "game/tamagotchi/view/TamagotchiView.h"

#include <algorithm>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/User.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/TamagotchiEvent.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/tamagotchi/items/PetHome.h"
#include "game/tamagotchi/items/TamagotchiController.h"
#include "game/tamagotchi/pet/PetController.h"
#include "game/tamagotchi/view/IPetScreens.h"
#include "game/tamagotchi/view/PetView.h"
#include "game/tamagotchi/view/elements/ButtonFoodToy.h"
#include "game/tamagotchi/view/elements/TamagotchiRightPanel.h"
#include "game/utils/EnterFramePlayer.h"
#include "game/utils/Log.h"

namespace nestora {

namespace {

// Null when there is no player; the screen then opens without pet, home or item controller.
std::shared_ptr<TamagotchiModel> playerModel() {
    return Config::iam ? Config::iam->sharedTamagotchiModel() : nullptr;
}

// A zero or negative dialog scale counts as 1, so nothing is scaled away or mirrored.
double scaleOrOne() {
    return Config::my_dialog_scale > 0 ? Config::my_dialog_scale : 1;
}

// A point as fractions of a rectangle, the inverse of placeAt: in a strip at x 100 and 800 wide, x
// 300 gives 0.25. A side of zero length gives 0 instead of a division by zero.
vexel::Point fractionOf(const vexel::Rect& r, double x, double y) {
    return {r.width != 0 ? (x - r.x) / r.width : 0, r.height != 0 ? (y - r.y) / r.height : 0};
}

// Turns the fractions back into a point: 0.25 in a strip at x 100 and 400 wide gives x 200.
vexel::Point placeAt(const vexel::Rect& r, const vexel::Point& f) {
    return {r.x + f.x * r.width, r.y + f.y * r.height};
}

}  // namespace

// A stage of 1000 by 800 gives x 100, y 560, width 800 and height 205, so the strip ends 35 above
// the bottom edge.
vexel::Rect TamagotchiView::activeZoneFor(double w, double h) {
    return {100, 0.7 * h, w - 200, 0.3 * h - 35};
}

TamagotchiView::TamagotchiView() : BaseVexelDialog(_NAME, nullptr, false), portrait_(Config::isPortrait) {
    Config::isTamagotchi = true;
    show(KEY_FINISH, [this] { onOpened(); });
    zone_ = activeZoneFor(Config::stageWidth, Config::stageHeight);
    Config::tamagotchiActiveZone = zone_;
    buildScene();
    model_ = playerModel();
    if (model_) {
        modelEvents_.push_back(model_->addEventListener(TamagotchiEvent::CHANGE_HUNGER,
                                                        [this](const GameEvent&) { updateIndicators(); }));
        modelEvents_.push_back(model_->addEventListener(TamagotchiEvent::CHANGE_HAPPINESS,
                                                        [this](const GameEvent&) { updateIndicators(); }));
        // The item listeners have to be in place before addHome below, because the home reaches
        // the scene through onItemAdded.
        modelEvents_.push_back(
            model_->addEventListener(TamagotchiEvent::ITEM_ADDED, [this](const GameEvent& e) {
                if (const auto* item = e.data.ref<TamagotchiModel::Item>(TamagotchiEvent::ITEM_REF))
                    onItemAdded(*item);
            }));
        modelEvents_.push_back(
            model_->addEventListener(TamagotchiEvent::ITEM_REMOVED, [this](const GameEvent& e) {
                if (const auto* item = e.data.ref<TamagotchiModel::Item>(TamagotchiEvent::ITEM_REF))
                    onItemRemoved(*item);
            }));
        itemController_ = std::make_unique<TamagotchiController>(model_);
        addPet();
        addHome();
    }
    instance = this;
}

TamagotchiView::~TamagotchiView() {
    // A screen still open when the program ends: the model (the player's, a static) must not keep
    // the scene's objects beyond the display framework they belong to.
    detachFromModel();
    if (petController_) petController_->destroy();
    // The frame function captures this object, so it must not stay registered after the object is
    // gone.
    if (frame_.valid()) EnterFramePlayer::removeFunction(frame_);
    // Cleared only if it still points here, so that a newer screen's pointer survives the end of
    // an older one.
    if (instance == this) instance = nullptr;
}

// The subscriptions go first, so that emptying the model does not call back into onItemRemoved on
// a screen being torn down. A second call finds no model and does nothing, which lets destructor()
// and the C++ destructor both use it.
void TamagotchiView::detachFromModel() {
    modelEvents_.clear();
    if (!model_) return;
    model_->removeAllItems();
    model_->removeAllViews();
    model_.reset();
}

void TamagotchiView::buildScene() {
    scene_ = std::make_shared<vexel::DisplayGroup>();
    scene_->setName("petScene");
    hitArea_ = std::make_shared<vexel::ColorQuad>(zone_.width, zone_.height, 0xFFFFFF);
    hitArea_->setName("quad_hit_area");
    hitArea_->setAlpha(0.001);  // invisible, still hit
    hitArea_->setPosition(zone_.x, zone_.y);
    scene_->addChild(hitArea_);
}

// Needs the scene, the strip and the model. The controller gets its bounds and scene before it is
// asked for the pet's first position, and the view is handed to the model last.
void TamagotchiView::addPet() {
    petView_ = std::make_shared<PetView>(model_);
    scene_->addChild(petView_);
    petController_ = std::make_shared<PetController>(model_);
    petController_->setPetBounds(zone_);
    petController_->setPetScene(scene_);
    petController_->initPetPosition();
    model_->addView(petView_);
}

void TamagotchiView::addHome() {
    // The home is given only to the model here and is then treated like the other items, including
    // its move on a resize.
    auto home = std::make_shared<PetHome>();
    home->setPosition(zone_.x + 250, zone_.y + 50);
    model_->addItem(home);
}

void TamagotchiView::onOpened() {
    if (isDestroyed() || !dialog()) return;
    // A re-layout after a turn ends here too: its new parts went in under the scene.
    seatScene();
    // The steps below run once per screen; a second pass would register another frame function and
    // lose the handle of the first.
    if (opened_) return;
    opened_ = true;
    updateIndicators();
    frame_ = FunctionHandle::of([this] { update(); });
    EnterFramePlayer::addFunction(frame_);
}

void TamagotchiView::seatScene() {
    if (!dialog() || !scene_) return;
    // Index 1 is just above the lowest part; in a dialog that is still empty the index falls to 0.
    dialog()->addChildAt(scene_, std::min(1, dialog()->numChildren()));
    // Cancels the offsets of the dialog and of this object: with the dialog at x 40 and this
    // object at x 10, the scene goes to x -50.
    scene_->setPosition(-dialog()->x() - x(), -dialog()->y() - y());
}

void TamagotchiView::relayoutForOrientation() {
    if (portrait_ == Config::isPortrait || !dialog() || typeShow == HIDE) return;
    const std::string name = _NAME + (Config::isPortrait ? "_V" : "_H");
    auto layout = ScreenSources::object(name);
    if (!layout) {
        Log::add("[TamagotchiView] no layout", name, "for the turned window");
        return;
    }
    // Set only once the layout is found, so a failed lookup is tried again at the next resize.
    portrait_ = Config::isPortrait;
    // Every part (the side panel and the map indicators among them) chose its layout, its place
    // and its scale for the old orientation; the frame passes build them again as an opening at
    // the new size would.
    std::vector<std::string> parts;
    // The names are collected first because deleteChild changes the list being walked. The scene
    // is no PartContainer, so it stays.
    for (const auto& child : dialog()->children())
        if (std::dynamic_pointer_cast<PartContainer>(child)) parts.push_back(child->name());
    for (const auto& partName : parts) deleteChild(partName);
    // The old place belongs to the old layout; until onNewElementAdded stores the new one,
    // RotateDlg leaves the text alone.
    descriptionPosition_.reset();
    Rotate(layout);
}

void TamagotchiView::update() {
    updateIndicators();
    sortScene();
}

TamagotchiRightPanel* TamagotchiView::rightPanel() const {
    auto holder = part("PITOMNIK_RIGHT_PANEL");
    return holder ? dynamic_cast<TamagotchiRightPanel*>(holder->object().get()) : nullptr;
}

void TamagotchiView::updateIndicators() {
    auto* panel = rightPanel();
    // The panel can be absent while the layout is being built; the call in the next frame tries
    // again.
    if (!panel || !model_) return;
    panel->setEatIndicator(model_->hunger());
    panel->setGladIndicator(model_->happiness());
}

void TamagotchiView::sortScene() {
    if (!scene_) return;
    // The key is the node's y, so what stands lower on the screen is drawn later, in front. The
    // hit area's y is the top edge of the strip, which keeps it behind whatever stands further
    // down.
    auto key = [](const vexel::DisplayNode& node) -> double {
        if (const auto* pet = dynamic_cast<const PetView*>(&node)) return static_cast<double>(pet->sortY());
        return node.y();
    };
    scene_->sortChildren(
        [&](const vexel::DisplayNode& a, const vexel::DisplayNode& b) { return key(a) < key(b); });
}

void TamagotchiView::onItemAdded(const std::shared_ptr<vexel::DisplayNode>& item) {
    if (!item || !scene_) return;
    scene_->addChild(item);
    items_.push_back(item);
}

void TamagotchiView::onItemRemoved(const std::shared_ptr<vexel::DisplayNode>& item) {
    // An item that is not in this scene is ignored.
    if (!item || item->parent() != scene_.get()) return;
    scene_->removeChild(item.get());
    items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
}

void TamagotchiView::onNewElementAdded(const std::string& partName) {
    if (partName != "TEXT_PET_DESCRIPTION") return;
    std::string species = model_ ? model_->petSpecies : std::string();
    // The text keys are in lower case: a species "OWL" looks up "about_owl". The unsigned char
    // parameter matters, as tolower is undefined for negative values.
    std::transform(species.begin(), species.end(), species.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Without a species (offline) there is nothing to describe.
    const std::string text = species.empty() ? std::string() : ScreenSources::text("about_" + species);
    TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", text, TextDialogCreater::SET_THIS);
    if (auto holder = part(partName)) descriptionPosition_ = vexel::Point{holder->x(), holder->y()};
}

void TamagotchiView::onTouchHeaderObject(vexel::DisplayNode& tapped) {
    if (tapped.name() != "BTN_BLUE_BODY" || !itemController_) return;
    // The tap arrives on the button's body part, so the walk goes up the parents to the button
    // that knows its item.
    for (auto* node = tapped.parent(); node; node = node->parent()) {
        if (auto* button = dynamic_cast<ButtonFoodToy*>(node)) {
            itemController_->onBoosterBtnClicked(button->boosterType);
            return;
        }
    }
}

void TamagotchiView::resizeDialog() {
    if (!model_ || !petController_) {
        BaseVexelDialog::resizeDialog();
        return;
    }
    const vexel::Rect old = zone_;
    // The fractions are taken against the old strip, before the base class or the new strip
    // changes anything. The list of items must stay the same until the loop below, which pairs
    // them by index.
    const vexel::Point pet = fractionOf(old, model_->x(), model_->y());
    std::vector<vexel::Point> itemFractions;
    for (const auto& item : items_) itemFractions.push_back(fractionOf(old, item->x(), item->y()));
    std::optional<vexel::Point> destination;
    if (petController_->ptDestanation)
        destination = fractionOf(old, petController_->ptDestanation->x, petController_->ptDestanation->y);

    BaseVexelDialog::resizeDialog();
    relayoutForOrientation();

    zone_ = activeZoneFor(Config::stageWidth, Config::stageHeight);
    Config::tamagotchiActiveZone = zone_;
    hitArea_->setSize(zone_.width, zone_.height);
    hitArea_->setPosition(zone_.x, zone_.y);
    petController_->setPetBounds(zone_);
    if (dialog()) scene_->setPosition(-dialog()->x() - x(), -dialog()->y() - y());

    // The pet is moved through the model, not through its view, so that the two agree on its
    // place.
    const vexel::Point p = placeAt(zone_, pet);
    model_->setX(p.x);
    model_->setY(p.y);
    for (size_t i = 0; i < items_.size(); ++i) {
        const vexel::Point at = placeAt(zone_, itemFractions[i]);
        items_[i]->setPosition(at.x, at.y);
        items_[i]->setScale(scaleOrOne());
    }
    // A walk under way goes on to the matching point of the new strip.
    if (destination) petController_->ptDestanation = placeAt(zone_, *destination);
    petView_->setScale(scaleOrOne());
    petView_->updateBaseDialogPosition();
}

void TamagotchiView::RotateDlg() {
    auto holder = part("TEXT_PET_DESCRIPTION");
    if (!holder || !descriptionPosition_) return;
    holder->setScale(scaleOrOne());
    // Scales from the stored place, not the current one, so repeated calls do not add up: x 200 at
    // scale 0.8 is 160 each time.
    holder->setPosition(descriptionPosition_->x * scaleOrOne(), descriptionPosition_->y * scaleOrOne());
}

void TamagotchiView::closeDialog() {
    exitToMap();
}

void TamagotchiView::exitToMap() {
    Config::isTamagotchi = false;
    auto& bus = VexelGlobalEventDispatcher::instance();
    // The subscription sits in a shared holder so that the handler can end it at its first call.
    // The reset also breaks the cycle of holder and handler, and the lines after it no longer use
    // the capture.
    auto once = std::make_shared<vexel::Subscription>();
    *once = bus.addEventListener(EngineEvents::SHOW_PRELOADER, [once](const GameEvent&) {
        once->reset();
        IPetScreens::get().hideDialog(_NAME);
        IPetScreens::get().showMap();
    });
    // Sent after the listener is added, so that a preloader event raised during this dispatch is
    // not missed.
    bus.dispatchEventWith(EngineEvents::ADDITIONAL_ASSETS_LOAD_START, false,
                          vexel::Payload(nlohmann::json{{"type", "map"}}));
}

void TamagotchiView::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    if (frame_.valid()) EnterFramePlayer::removeFunction(frame_);
    detachFromModel();
    if (petController_) {
        // The controller lets go of the scene before it is destroyed.
        petController_->setPetScene(nullptr);
        petController_->destroy();
        petController_.reset();
    }
    itemController_.reset();
    items_.clear();
    if (instance == this) instance = nullptr;
    BaseVexelDialog::destructor();
}

}  // namespace nestora
