/*
 * Fills a pet's side panel as its parts arrive. onNewElementAdded sends each part, by its name, to
 * the helper that sets it up, and elementIsEnabledToAdd keeps out a badge that does not match the
 * pet's species. A need's value may come before or after its bar, so both setters and the arrival
 * of a bar call init. Parts that get a tooltip are also kept in tipped_, from which destructor
 * takes the tooltips off again.
 */
#include "game/tamagotchi/view/elements/TamagotchiRightPanel.h"

#include <array>

#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/tooltip/Tooltip.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/tamagotchi/view/IPetScreens.h"
#include "game/tamagotchi/view/elements/ButtonFoodToy.h"
#include "game/tamagotchi/view/elements/TamagotchiIndikator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/events/TouchEvent.h"

namespace nestora {

namespace {

const std::string EAT = "PITOMNIK_EAT_INDIKATOR";
const std::string GLAD = "PITOMNIK_GLAD_INDIKATOR";
const std::string NAME_TEXT = "TEXT_PET_DESCRIPTION";

std::string species() {
    return Config::iam ? Config::iam->tamagotchiModel().petSpecies : std::string();
}

}  // namespace

TamagotchiRightPanel::TamagotchiRightPanel()
    : BaseVexelDialog("PITOMNIK_RIGHT_PANEL", nullptr, false, true, GuiPosition::REAL, GuiPosition::REAL) {
    show(KEY_FINISH);
}

void TamagotchiRightPanel::setEatIndicator(double value) {
    eatIndicator_ = value;
    init();
}

void TamagotchiRightPanel::setGladIndicator(double value) {
    gladIndicator_ = value;
    init();
}

// Gives null when the part is absent, holds nothing, or holds an object of another class, so
// callers need only one test.
TamagotchiIndikator* TamagotchiRightPanel::indicator(const std::string& partName) const {
    auto holder = part(partName);
    return holder ? dynamic_cast<TamagotchiIndikator*>(holder->object().get()) : nullptr;
}

void TamagotchiRightPanel::init() {
    auto* eat = indicator(EAT);
    auto* glad = indicator(GLAD);
    // Both fields start at -1, meaning no value yet. With eat at 80 and glad still -1, neither bar
    // is written; the later setGladIndicator call then writes both.
    if (!eat || !glad || eatIndicator_ <= -1 || gladIndicator_ <= -1) return;
    eat->setProgress(eatIndicator_);
    glad->setProgress(gladIndicator_);
}

bool TamagotchiRightPanel::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == "OWL_GUI1") return species() == PetSpecies::OWL;
    if (partName == "PAVLIN_GUI1") return species() == PetSpecies::PAVLIN;
    return true;
}

void TamagotchiRightPanel::onNewElementAdded(const std::string& partName) {
    if (partName == EAT || partName == GLAD) {
        init();
    } else if (partName == NAME_TEXT) {
        writePetName();
        addNameMask();
    } else if (partName == "OWL_GUI1") {
        addBadge(partName, "about_sova");
    } else if (partName == "PAVLIN_GUI1") {
        addBadge(partName, "about_pavlin");
    } else if (partName.rfind("BTN_FOOD_TOY__", 0) == 0) {
        addButtonTip(partName);
    } else if (partName == "BTN_ASK_HELP") {
        addInviteButton(partName);
    }
}

void TamagotchiRightPanel::writePetName() {
    if (!part(NAME_TEXT)) return;
    const std::string name = Config::iam ? Config::iam->tamagotchiModel().petName() : std::string();
    TextDialogCreater::setText(dialog().get(), dialogKey, NAME_TEXT, "", name, TextDialogCreater::SET_THIS);
}

void TamagotchiRightPanel::addNameMask() {
    auto holder = part(NAME_TEXT);
    // One mask is enough: if the text part is added again, a second mask and listener would be
    // stacked on the first.
    if (!holder || nameMask_) return;
    // The box is measured in the text part's own space, so the part's position is added below: a
    // part at x 40 whose box starts at 5 puts the mask at 45. An empty name may measure 0, hence
    // the minimum of 1 by 1.
    const vexel::Rect box = holder->getBounds(holder.get());
    auto mask =
        std::make_shared<vexel::ColorQuad>(std::max(box.width, 1.0), std::max(box.height, 1.0), 0xFFFFFF);
    mask->setName(MASK_NAME);
    mask->setAlpha(0.001);
    mask->setPosition(holder->x() + box.x, holder->y() + box.y);
    mask->setTouchable(true);
    // The panel owns the mask and the mask carries the listener, so a shared pointer captured here
    // would form a cycle and keep the panel alive.
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    mask->addEventListener(
        vexel::EventType::Touch,
        vexel::EventDispatcher::typed<vexel::TouchEvent>([weak](vexel::TouchEvent& e) {
            const auto self = std::dynamic_pointer_cast<TamagotchiRightPanel>(weak.lock());
            if (!self || !self->nameMask_ || !e.getTouch(self->nameMask_.get(), vexel::TouchPhase::Ended))
                return;
            // The dialog's callback may come after the panel is gone; the weak pointer then yields
            // null and no name is written.
            std::weak_ptr<vexel::DisplayNode> again = self;
            IPetScreens::get().openDialog(DisplayManager::SHOW_PETSNAME, [again] {
                if (auto panel = std::dynamic_pointer_cast<TamagotchiRightPanel>(again.lock()))
                    panel->writePetName();
            });
        }),
        this);
    dialog()->addChild(mask);
    nameMask_ = mask;
    if (auto& add = ScreenSources::get().addEffect) add(*this, {mask}, "jelly");
    Tooltip::addToolTipOnDisplayObject(mask, ScreenSources::text("tooltip_pet_name"), "", true);
    tipped_.push_back(mask);
}

void TamagotchiRightPanel::addBadge(const std::string& partName, const std::string& titleKey) {
    auto holder = part(partName);
    if (!holder) return;
    holder->setTouchable(true);
    if (auto object = holder->object()) object->setTouchable(true);
    Tooltip::addToolTipOnDisplayObject(holder, ScreenSources::text(titleKey), "");
    tipped_.push_back(holder);
}

void TamagotchiRightPanel::addButtonTip(const std::string& partName) {
    static const std::array<const char*, 8> items = {"toy_bubbles", "toy_marker", "toy_ball",   "toy_skates",
                                                     "food_apple",  "food_sushi", "food_salad", "food_cake"};
    auto holder = part(partName);
    // The digits after the last double underscore pick the item: BTN_FOOD_TOY__5 gives n = 5,
    // items[4] is food_apple, and the texts are name_food_apple and desc_food_apple. A suffix that
    // is not a number gives 0 and is turned away by the range test.
    const int n = std::atoi(partName.substr(partName.rfind("__") + 2).c_str());
    if (!holder || n < 1 || n > 8) return;
    const std::string item = items[static_cast<size_t>(n - 1)];
    Tooltip::addToolTipOnDisplayObject(holder, ScreenSources::text("name_" + item),
                                       ScreenSources::text("desc_" + item));
    tipped_.push_back(holder);
}

void TamagotchiRightPanel::addInviteButton(const std::string& partName) {
    auto holder = part(partName);
    if (!holder) return;
    if (auto& add = ScreenSources::get().addEffect) add(*this, {holder}, "jelly");
    Tooltip::addToolTipOnDisplayObject(holder, ScreenSources::text("TEXT_ADD_FRIENDS"),
                                       ScreenSources::text("TEXT_ADD_FRIENDS_AND_ERN"));
    tipped_.push_back(holder);
}

void TamagotchiRightPanel::onTouchHeader(const std::string& partName) {
    if (partName == "SUBSTRATE_ASK_FRIEND") IPetScreens::get().showInviteWindow();
}

bool TamagotchiRightPanel::exceptionNamElements(const std::string& partName) {
    return partName == "BTN_BLUE_BODY" || BaseVexelDialog::exceptionNamElements(partName);
}

void TamagotchiRightPanel::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    // Runs before the base class teardown, while tipped_ still keeps alive the nodes whose raw
    // pointers are passed here.
    for (const auto& holder : tipped_) Tooltip::deleteToolTipByDisplayObject(holder.get());
    tipped_.clear();
    nameMask_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
