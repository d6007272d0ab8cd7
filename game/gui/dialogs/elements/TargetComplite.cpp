/*
 * Treats the part its layout reports last as an indicator and shows or hides that part to match
 * the latest request. Before anything is built, active gives false.
 */
#include "game/gui/dialogs/elements/TargetComplite.h"

namespace nestora {

TargetComplite::TargetComplite()
    : BaseVexelDialog(KEY, nullptr, false, false, GuiPosition::DEFAULT, GuiPosition::DEFAULT) {}

bool TargetComplite::active() const {
    auto p = indicator_.empty() ? nullptr : part(indicator_);
    return p && p->visible();
}

void TargetComplite::setActive(bool on) {
    wanted_ = on;
    applyIndicator();
    std::weak_ptr<vexel::DisplayNode> weak = weak_from_this();
    // The change is applied again from the callback because the direct call above does nothing
    // while no part has been reported yet.
    show(on ? "pause2" : "pause1", [weak] {
        if (auto self = std::dynamic_pointer_cast<TargetComplite>(weak.lock())) self->applyIndicator();
    });
}

// The parts arrive back to front, so the one built last is the indicator.
void TargetComplite::onNewElementAdded(const std::string& partName) {
    indicator_ = partName;
}

void TargetComplite::applyIndicator() {
    if (auto p = indicator_.empty() ? nullptr : part(indicator_)) p->setVisible(wanted_);
}

}  // namespace nestora
