/*
 * Shows how many visibility previews are left and hands touches on the icon to AmuletManager. The
 * counter is written when its text part is built and again on each count event, while the icon is
 * wired up only after the show has ended. The panel keeps a weak reference to the icon, used both
 * to avoid wiring it twice and to unhook it at teardown.
 */
#include "game/gui/dialogs/elements/AmuletVisibility.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gameplay/AmuletManager.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "vexel/events/EventType.h"

namespace nestora {

AmuletVisibility::AmuletVisibility()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    if (dialog()) dialog()->setTouchable(true);
    countChanged_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::CHANGE_AMULET_OF_VISIBILITY_COUNT, [this](const GameEvent&) {
            // The manager counts previews used, so the label needs the difference: with 3 allowed
            // and 1 used it shows 2.
            setCounter(Config::COUNT_OF_VISIBILITY - AmuletManager::countVisibility);
        });
    show(KEY_FINISH, [this] { showed(); });
}

void AmuletVisibility::showed() {
    if (isDestroyed() || iconObject_.lock()) return;
    AmuletManager::init();
    _amuletIcon = part(AMULETH_OBZORA);
    auto icon = _amuletIcon ? _amuletIcon->object() : nullptr;
    if (!icon) {
        Log::add("[AmuletVisibility] the layout ", dialogKey, " has no icon \"", AMULETH_OBZORA, "\"");
        return;
    }
    _amuletIcon->setTouchable(true);
    icon->setTouchable(true);
    // The address of touchOwner_ marks this listener as the panel's own, so stopListeningToIcon
    // can remove it without disturbing listeners of other owners.
    icon->addEventListener(
        vexel::EventType::Touch,
        [](vexel::Event& e) {
            if (auto* touch = dynamic_cast<vexel::TouchEvent*>(&e)) AmuletManager::onAmuletTouch(*touch);
        },
        &touchOwner_);
    iconObject_ = icon;
}

void AmuletVisibility::onNewElementAdded(const std::string& partName) {
    if (partName == TEXT_CNTR) setCounter(Config::COUNT_OF_VISIBILITY);
}

void AmuletVisibility::setCounter(int32_t count) {
    if (isDestroyed()) return;
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_CNTR, "", std::to_string(count),
                               TextDialogCreater::SET_THIS);
}

void AmuletVisibility::stopListeningToIcon() {
    // The icon may already be gone, in which case there is nothing to unhook.
    if (auto icon = iconObject_.lock()) icon->removeListenersOwnedBy(&touchOwner_);
    iconObject_.reset();
}

void AmuletVisibility::destructor() {
    if (!isMustRemove || isDestroyed()) return;
    countChanged_.reset();
    stopListeningToIcon();
    _amuletIcon.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
