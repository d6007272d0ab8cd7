/*
 * Offers two pet species and sends the chosen one to the server. The choice lives in one flag:
 * selecting writes it and then updates both buttons, the description and both birds, so the two
 * sides stay opposite. Parts arrive one at a time while the dialog is built, so each late part
 * sets itself from that flag or from the default. Confirming raises the closing flag, waits for
 * the command's callback, then hides and opens the naming.
 */
#include "game/tamagotchi/view/MenuChoiceBirds.h"

#include "game/animals/BaseAnimal.h"
#include "game/gui/DisplayManager.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/gui/dialogs/elements/SplahStarFx.h"
#include "game/gui/utils/WindowMonitor.h"
#include "game/net/Connection.h"
#include "game/tamagotchi/PetKinds.h"
#include "game/tamagotchi/view/IPetScreens.h"
#include "game/tamagotchi/view/PetLayouts.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {

// Gives null both when the part is absent and when its object has another type, so the helpers
// below can be called while the dialog is only partly built. The pointer is borrowed, not owned.
template <class T>
T* objectOf(const BaseConstructor& dialog, const std::string& partName) {
    auto holder = dialog.part(partName);
    return holder ? dynamic_cast<T*>(holder->object().get()) : nullptr;
}

void setButtonFrame(const BaseConstructor& dialog, const std::string& partName, int frame) {
    if (auto* clip = objectOf<vexel::FrameClip>(dialog, partName)) clip->setCurrentFrame(frame);
}

void runBird(const BaseConstructor& dialog, const std::string& partName, bool on) {
    if (auto* bird = objectOf<BaseAnimal>(dialog, partName))
        on ? bird->startAnimation() : bird->stopAnimation();
}

void runSplash(const BaseConstructor& dialog, const std::string& partName, bool on) {
    if (auto* splash = objectOf<SplahStarFx>(dialog, partName)) on ? splash->start() : splash->stop();
}

}  // namespace

// The layout key is completed from the orientation at creation, for example "MENU_CHOICEBIRD_SN_V"
// in portrait.
MenuChoiceBirds::MenuChoiceBirds()
    : BaseVexelDialog("MENU_CHOICEBIRD", orientedLayout("MENU_CHOICEBIRD_SN"), true, true) {}

void MenuChoiceBirds::start() {
    auto self = std::static_pointer_cast<BaseConstructor>(shared_from_this());
    std::weak_ptr<BaseConstructor> weak = self;
    // The queued closure holds only a weak pointer, so it does nothing if the dialog is gone when
    // its turn comes.
    WindowMonitor::addStack(self, [weak] {
        if (auto dialog = weak.lock()) dialog->show(KEY_PAUSE);
    });
    WindowMonitor::activedialog();
}

std::string MenuChoiceBirds::chosenSpecies() const {
    return pavlinChosen_ ? PetSpecies::PAVLIN : PetSpecies::OWL;
}

void MenuChoiceBirds::selectPavlin() {
    select(true);
}

void MenuChoiceBirds::selectOwl() {
    select(false);
}

// With `pavlin` true the first button goes to frame 1 and the second to frame 0, and the peacock
// runs while the owl stops. Parts that are not there yet are skipped, which lets the build call
// this early.
void MenuChoiceBirds::select(bool pavlin) {
    pavlinChosen_ = pavlin;
    setButtonFrame(*this, "BTN_SELECT", pavlin ? 1 : 0);
    setButtonFrame(*this, "BTN_SELECT__2", pavlin ? 0 : 1);
    if (part("TEXT_PETDESCRIPTION"))
        TextDialogCreater::setText(dialog().get(), dialogKey, "TEXT_PETDESCRIPTION", "",
                                   ScreenSources::text(pavlin ? "about_pavlin" : "about_sova"),
                                   TextDialogCreater::SET_THIS);
    runBird(*this, "BIRD_PAVLIN_2", pavlin);
    runSplash(*this, "SPLASH_STARS_2__1", pavlin);
    runBird(*this, "BIRD_SOVA_3", !pavlin);
    runSplash(*this, "SPLASH_STARS_2__2", !pavlin);
}

void MenuChoiceBirds::onNewElementAdded(const std::string& partName) {
    if (partName == "BTN_SELECT") {
        // The arrival of the first button sets the default choice, the peacock. Parts added after
        // it miss this pass and are handled by the other branches.
        select(true);
    } else if (partName == "TEXT_PETDESCRIPTION") {
        TextDialogCreater::setText(dialog().get(), dialogKey, partName, "",
                                   ScreenSources::text(pavlinChosen_ ? "about_pavlin" : "about_sova"),
                                   TextDialogCreater::SET_THIS);
    } else if (partName == "SPLASH_STARS_2__2") {
        runSplash(*this, partName, false);
    } else if (partName == "BTN_SELECT__2") {
        setButtonFrame(*this, partName, pavlinChosen_ ? 0 : 1);
    }
}

void MenuChoiceBirds::onTouchHeader(const std::string& partName) {
    if (closing_) return;
    if (partName == "BTN_SELECT")
        selectPavlin();
    else if (partName == "BTN_SELECT__2")
        selectOwl();
    else if (partName == "BTN_CLOSE_BODY")
        hide();
    else if (partName == "BTN_PINK")
        confirm();
}

void MenuChoiceBirds::confirm() {
    // Raised before the request so that further touches and the Back key are ignored while the
    // answer is pending: no second command, no reset.
    closing_ = true;
    std::weak_ptr<vexel::DisplayNode> weak = shared_from_this();
    // Offline the command calls back at once without a pet: the naming still follows.
    Connection::chooseBird(chosenSpecies(), [weak] {
        if (auto self = std::dynamic_pointer_cast<MenuChoiceBirds>(weak.lock())) self->closeThenName();
    });
}

void MenuChoiceBirds::closeThenName() {
    hide([] { IPetScreens::get().openDialog(DisplayManager::SHOW_PETSNAME); });
}

void MenuChoiceBirds::closeDialog() {
    // After a confirm this must not run, or the pet just chosen would be reset.
    if (closing_) return;
    hide();
    Connection::resetTamagotchiProgress();
}

// Tests only for destruction, not `closing_`, because confirm() has already raised that flag when
// closeThenName() gets here. The given callback runs before the queue moves on, so the naming is
// requested first.
void MenuChoiceBirds::hide(Callback callback) {
    if (isDestroyed()) return;
    closing_ = true;
    BaseVexelDialog::hide([callback = std::move(callback)] {
        if (callback) callback();
        WindowMonitor::removeStack();
        WindowMonitor::activedialog();
    });
}

}  // namespace nestora
