/*
 * Shows a button with the number of waiting messages and hides it when there are none. Once the
 * dialog is built, finished() makes the first count and then starts listening on the global bus.
 */
#include "game/friends/mail/BtnMails.h"

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/TextDialogCreater.h"
#include "game/utils/GameUtils.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsBtnMails{vexel::ResetStage::Services, [] { BtnMails::ALL_COUNT_MESSAGE = 0; }};
}  // namespace

BtnMails::BtnMails()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {
    show(KEY_FINISH, [this] { finished(); });
}

void BtnMails::finished() {
    recount();
    auto& bus = VexelGlobalEventDispatcher::instance();
    online_ =
        bus.addEventListener(EngineEvents::UPDATE_STATUS_ONLINE, [this](const GameEvent&) { recount(); });
    // Only closing the list stores the count; a change of online state just refreshes the button.
    closed_ = bus.addEventListener(EngineEvents::CLOSE_MAIL_BLOCK,
                                   [this](const GameEvent&) { ALL_COUNT_MESSAGE = recount(); });
}

int32_t BtnMails::recount() {
    const auto count = static_cast<int32_t>(GameUtils::getMyMessage().size());
    // At zero the old text is left alone, since the button is hidden anyway.
    if (count >= 1) {
        TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_MAIL_COUNTER, "",
                                   ScreenSources::textWith(TEXT_MAIL_COUNTER, std::to_string(count)),
                                   TextDialogCreater::SET_THIS);
    }
    setVisible(count >= 1);
    return count;
}

void BtnMails::onNewElementAdded(const std::string& name) {
    // Parts added after the counter would cover it, so each one lifts it back to the top.
    if (name != TEXT_MAIL_COUNTER) setMaxIndex(TEXT_MAIL_COUNTER);
}

void BtnMails::destructor() {
    if (isDestroyed()) return;
    // Both listeners capture this, so they are dropped before the dialog is torn down.
    online_.reset();
    closed_.reset();
    BaseVexelDialog::destructor();
}

}  // namespace nestora
