/*
 * Shows the layout first and writes "0%" afterwards, because setTextProgress prints into the
 * dialog; callers pass the number without the sign.
 */
#include "game/gui/dialogs/elements/IngameProgress.h"

#include "game/gui/dialogs/TextDialogCreater.h"

namespace nestora {

IngameProgress::IngameProgress() : BaseVexelElement(KEY, nullptr) {
    show(KEY_FINISH);
    setTextProgress("0");
}

void IngameProgress::setTextProgress(const std::string& text) {
    TextDialogCreater::setText(dialog().get(), dialogKey, TEXT_PART, "", text + "%",
                               TextDialogCreater::SET_THIS);
}

}  // namespace nestora
