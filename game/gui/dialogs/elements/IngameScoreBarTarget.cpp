/*
 * Switches one star between its grey and gold looks by toggling parts and playing to the matching
 * stop. Both directions go through showPart(), which skips a part the layout has not built.
 */
#include "game/gui/dialogs/elements/IngameScoreBarTarget.h"

#include "game/utils/DeviceInfo.h"

namespace nestora {

namespace {
const std::string PAUSE_GREY = "pause1";
const std::string PAUSE_GOLD = "pause2";
}  // namespace

IngameScoreBarTarget::IngameScoreBarTarget() : OneLayoutElement(KEY, false, PAUSE_GREY) {}

void IngameScoreBarTarget::onShown() {
    setTouchAllElemetns();
}

bool IngameScoreBarTarget::elementIsEnabledToAdd(const std::string& partName) {
    // Both conditions must hold: on a low-end device "SPLASH17__1" is refused, while "STAR_GOLD"
    // is still built.
    return !(DeviceInfo::instance().isLowDevice() && partName.find("SPLASH17") != std::string::npos);
}

void IngameScoreBarTarget::goActive() {
    showPart("STAR_GREY", false);
    showPart("STAR_GOLD", true);
    showPart("SPLASH17__1", true);
    show(PAUSE_GOLD);
}

void IngameScoreBarTarget::goDeactive() {
    showPart("STAR_GREY", true);
    showPart("STAR_GOLD", false);
    showPart("SPLASH17__1", false);
    show(PAUSE_GREY);
}

void IngameScoreBarTarget::showPart(const std::string& partName, bool on) {
    if (auto p = part(partName)) p->setVisible(on);
}

}  // namespace nestora
