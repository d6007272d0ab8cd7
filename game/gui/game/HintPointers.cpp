#include "game/gui/game/HandHelp.h"
#include "game/gui/game/HelpArrow.h"

namespace nestora {

// No layout given: the base takes the key's orientation variant (the bare key on the browser
// layouts) as the orientation stands now.
HandHelp::HandHelp() : ElementIngame("LEFT_HAND", nullptr) {}

HelpArrow::HelpArrow() : ElementIngame("HELP_ARROW", nullptr) {}

}  // namespace nestora
