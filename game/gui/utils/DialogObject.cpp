/*
 * Builds a dialog from a layout looked up by name, shows it at once, and marks two animals to stay
 * as their parts are added.
 */
#include "game/gui/utils/DialogObject.h"

#include "game/animals/BaseAnimal.h"
#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/FrameLayout.h"

namespace nestora {

namespace {

// Runs while the base constructor's arguments are evaluated, so a missing layout throws before any
// of the base is built.
std::shared_ptr<const nlohmann::json> bareLayout(const std::string& name) {
    auto layout = ScreenSources::object(name);
    if (!layout) throw LayoutError::missing(name);
    return layout;
}

}  // namespace

DialogObject::DialogObject(const std::string& layoutName)
    : BaseVexelDialog(layoutName, bareLayout(layoutName), false, false, GuiPosition::DEFAULT,
                      GuiPosition::DEFAULT) {
    show(KEY_FINISH);
}

void DialogObject::onNewElementAdded(const std::string& partName) {
    BaseVexelDialog::onNewElementAdded(partName);
    if (partName != "FROG_1" && partName != "VARAN_5") return;
    // A part that is absent or holds no BaseAnimal is passed over.
    if (auto holder = part(partName))
        if (auto animal = std::dynamic_pointer_cast<BaseAnimal>(holder->object()))
            animal->isMustRemove = false;
}

}  // namespace nestora
