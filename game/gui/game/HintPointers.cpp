#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/game/HandHelp.h"
#include "game/gui/game/HelpArrow.h"
#include "game/mobile/Config.h"

namespace nestora {

namespace {
// The browser layouts name the pointer without the orientation suffix; null fetches the variant.
std::shared_ptr<const nlohmann::json> pointerLayout(const std::string& key) {
    return Config::isSocialGUI ? exactLayout(key) : nullptr;
}
}  // namespace

HandHelp::HandHelp() : ElementIngame("LEFT_HAND", pointerLayout("LEFT_HAND")) {}

HelpArrow::HelpArrow() : ElementIngame("HELP_ARROW", pointerLayout("HELP_ARROW")) {}

}  // namespace nestora
