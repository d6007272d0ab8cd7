/*
 * Lets the player name the pet, or rename it for a price. Once the dialog is open, a native text
 * field and a nearly invisible touch quad are put on two separate stages, so they have to be
 * positioned and removed by hand. Confirming checks the text, then takes one of two paths: a first
 * naming is stored at once and leads to the nursery, while a rename changes the name and the money
 * only after a good reply. One closing flag keeps hide() from running twice.
 */
#include "game/tamagotchi/view/MenuPetsname.h"

#include "game/figures/BalanceData.h"
#include "game/figures/User.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/net/Connection.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/tamagotchi/view/IPetScreens.h"
#include "game/tamagotchi/view/NativeInputTextfield.h"
#include "game/utils/Log.h"
#include "vexel/display/Stage.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/native/NativeStage.h"
#include "vexel/native/NativeTextField.h"

namespace nestora {

namespace {

// Null while there is no player, so callers test the result before using it.
TamagotchiModel* model() {
    return Config::iam ? &Config::iam->tamagotchiModel() : nullptr;
}

// A zero or negative setting falls back to 1, which keeps the field from collapsing or mirroring.
double dialogScale() {
    return Config::my_dialog_scale > 0 ? Config::my_dialog_scale : 1;
}

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. "Яна" takes
// 6 bytes and counts as 3.
size_t characters(const std::string& utf8) {
    size_t count = 0;
    for (unsigned char c : utf8) count += (c & 0xC0) != 0x80;
    return count;
}

/// A reply that took the rename: a record without "error" (the transport's failure is the text "error").
bool renameTaken(const std::string& reply) {
    // Parsing without exceptions turns malformed text into a discarded value, so the bare word
    // error counts as a refusal, as does valid JSON that is not an object.
    const auto parsed = nlohmann::json::parse(reply, nullptr, false);
    return !parsed.is_discarded() && parsed.is_object() && !parsed.contains("error");
}

/// The server took the rename: the name shows and the price is taken from the eggs.
void applyRename(const std::string& name) {
    // Works on the player alone, not on the dialog, so it can also run after the dialog is gone.
    if (!Config::iam) return;
    Config::iam->tamagotchiModel().setPetName(name);
    Config::iam->setMoney(Config::iam->money() - BalanceData::buy_name_pet);
}

}  // namespace

MenuPetsname::MenuPetsname(DialogDataPtr record)
    : BaseVexelDialog("MENU_PETSNAME", nullptr, true, true), record_(std::move(record)) {}

bool MenuPetsname::isRename() {
    return Config::isTamagotchi;
}

bool MenuPetsname::acceptsName(const std::string& name) {
    // Length is taken in characters, since a single Cyrillic letter already fills two bytes and
    // would pass a byte count.
    return characters(name) >= 2 && name != NativeInputTextfield::CURRENT_DEFAULT;
}

// Only the bird matching the pet's species is added, and neither one without a player. The price
// parts and the free label exclude each other through isRename().
bool MenuPetsname::elementIsEnabledToAdd(const std::string& partName) {
    const std::string species = model() ? model()->petSpecies : std::string();
    if (partName == "INPUT_POINTER") return false;
    if (partName == "BIRD_SOVA_3") return species == PetSpecies::OWL;
    if (partName == "BIRD_PAVLIN_2") return species == PetSpecies::PAVLIN;
    if (partName == "TEXT_BUY" || partName == "TEXT_COINS" || partName == "COINS") return isRename();
    if (partName == "TEXT_OKNAME") return !isRename();
    return true;
}

void MenuPetsname::onNewElementAdded(const std::string& partName) {
    auto set = [&](const std::string& value) {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "", value,
                                   TextDialogCreater::SET_THIS);
    };
    if (partName == "JEL_TITLE_SUBSTRATE") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "NAME_BIRD", "",
                                   TextDialogCreater::JEL_SET_TEXT);
    } else if (partName == "TEXT_BUY") {
        set(ScreenSources::text("TEXT_BUY_PETNAME"));
    } else if (partName == "TEXT_OKNAME") {
        set(ScreenSources::text("TEXT_OKNAME"));
    } else if (partName == "TEXT_INPUT") {
        // Hidden rather than left out: its position is what onOpened() reads to place the native
        // field.
        if (auto holder = part(partName)) holder->setVisible(false);
    } else if (partName == "TEXT_COINS") {
        set(std::to_string(BalanceData::buy_name_pet));
    }
}

void MenuPetsname::onOpened() {
    // An existing field means the setup has been done. The other two tests cover a dialog closed
    // before its opening finished.
    if (field_ || closing_ || isDestroyed()) return;
    // Kept in the dialog's own unscaled coordinates, so placeField() can work from it again after
    // each rotation.
    if (auto holder = part("TEXT_INPUT")) inputPosition_ = vexel::Point{holder->x(), holder->y()};
    field_ = std::make_shared<NativeInputTextfield>();
    if (Config::stage) Config::stage->addChild(field_);
    touch_ = std::make_shared<vexel::ColorQuad>(1, 30, 0xFFFFFF);
    touch_->setName(TOUCH_NAME);
    touch_->setAlpha(0.001);
    touch_->setTouchable(true);
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    touch_->addEventListener(vexel::EventType::Touch,
                             vexel::EventDispatcher::typed<vexel::TouchEvent>([weak](vexel::TouchEvent& e) {
                                 auto self = std::dynamic_pointer_cast<MenuPetsname>(weak.lock());
                                 // The dialog may be gone or its field released by the time a
                                 // touch arrives.
                                 if (!self || !self->field_ || !self->touch_) return;
                                 const auto* touch = e.getTouch(self->touch_.get(), vexel::TouchPhase::Ended);
                                 if (!touch || touch->tapCount != 1) return;
                                 if (Config::stage) Config::stage->setFocus(self->field_->field());
                                 // Focus alone would leave the default text in place; this empties
                                 // it so typing starts clean.
                                 self->field_->onFieldClick();
                             }),
                             this);
    if (Config::vexelStage) Config::vexelStage->addChild(touch_);
    placeField();
}

// Turns the layout position into stage coordinates. With scale 2, a part at x 100, the dialog at
// 20 and this node at 5, the field lands at 225. `touch_` is not tested because it is created and
// released together with `field_`.
void MenuPetsname::placeField() {
    if (!field_ || !inputPosition_ || !dialog()) return;
    const double s = dialogScale();
    const double fx = inputPosition_->x * s + dialog()->x() + x();
    const double fy = inputPosition_->y * s + dialog()->y() + y();
    field_->x = fx;
    field_->y = fy;
    field_->scaleX = field_->scaleY = s;
    auto substrate = part("SUBSTATE3");
    const double width = substrate ? substrate->width() : 300;
    touch_->setSize(std::max(width, 1.0), 30);
    touch_->setScale(s);
    // Centres the quad on the field: at width 300 and scale 2 its left edge is 300 left of `fx`,
    // and 15 is half its height of 30.
    touch_->setPosition(fx - width * s / 2, fy - 15 * s);
}

void MenuPetsname::RotateDlg() {
    placeField();
}

void MenuPetsname::onTouchHeader(const std::string& partName) {
    if (closing_) return;
    if (partName == "BTN_PINK")
        confirm();
    else if (partName == "BTN_CLOSE_BODY")
        closeDialog();
}

void MenuPetsname::confirm() {
    if (!field_ || closing_) return;
    const std::string name = field_->getText();
    if (!acceptsName(name)) {
        // The dialog stays open on a refused name, so the player can try again.
        field_->setTextToDefault();
        return;
    }
    auto* pet = model();
    if (!pet || !Config::iam) return;
    if (isRename()) {
        const int32_t price = BalanceData::buy_name_pet;
        if (Config::iam->hasMoney(price)) {
            // The dialog stays open until the reply: onRenameReply() closes it on success and
            // leaves it on refusal.
            sendRename(name, false);
            return;
        }
        std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
        // The name and price are captured by value, so the values from the moment of confirming
        // are used after the shop, whatever the field holds by then.
        IPetScreens::get().openDialog(DisplayManager::SHOW_BUY_COINS_GOLD, [weak, name, price] {
            auto self = std::dynamic_pointer_cast<MenuPetsname>(weak.lock());
            // Closing the shop does not mean that eggs were bought, so the balance is tested again
            // before anything is sent.
            if (self && !self->closing_ && Config::iam && Config::iam->hasMoney(price))
                self->sendRename(name, true);
        });
        return;
    }
    // The first naming is free and does not wait for an answer. The nursery is opened from the
    // map's callback, once the map is out of the way.
    pet->setPetName(name);
    Connection::setNamePet(name, pet->petID());
    hide();
    IPetScreens::get().hideMap([] { IPetScreens::get().openDialog(DisplayManager::SHOW_PITOMNIK); });
}

void MenuPetsname::sendRename(const std::string& name, bool closeNow) {
    auto* pet = model();
    if (!pet) return;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    Connection::renamePet(name, pet->petID(), [weak, name](const std::string& reply) {
        // Just one of the two branches handles the reply, so the price is taken once.
        if (auto self = std::dynamic_pointer_cast<MenuPetsname>(weak.lock()))
            self->onRenameReply(name, reply);
        else if (renameTaken(reply))
            applyRename(name);  // closed before the answer (after an egg top-up): the rename still lands
    });
    IPetScreens::get().trackPayment(BalanceData::buy_name_pet, "renamePet");
    if (closeNow) hide();
}

void MenuPetsname::onRenameReply(const std::string& name, const std::string& reply) {
    if (!renameTaken(reply)) {
        // The logged reply is cut to 200 bytes; shorter ones are logged whole.
        Log::add("[MenuPetsname] rename refused: " + reply.substr(0, 200));
        return;
    }
    applyRename(name);
    if (!closing_) hide();
}

void MenuPetsname::closeDialog() {
    hide();
}

// Detaches the nodes but keeps the pointers, so it may run from both hide() and destructor(), and
// onOpened() still sees that a field was made.
void MenuPetsname::removeField() {
    if (field_) field_->removeFromParent();
    if (touch_) touch_->removeFromParent();
}

void MenuPetsname::hide(Callback callback) {
    if (closing_ || isDestroyed()) return;
    // Set before anything else runs, so a nested or repeated hide() returns at once and the record
    // is called a single time. The callback of such a repeated call is not run.
    closing_ = true;
    removeField();
    if (record_) record_->call();
    BaseVexelDialog::hide(std::move(callback));
}

void MenuPetsname::destructor() {
    // Without `isMustRemove` the call has no effect. Otherwise the nodes outside the dialog's own
    // tree are released before the base class tears down the rest.
    if (!isMustRemove || isDestroyed()) return;
    removeField();
    field_.reset();
    touch_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
