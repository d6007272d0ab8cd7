#pragma once
// The parts every friend's icon of the ribbon fills alike from its entry.

#include <string>

#include "game/gui/utils/TopUserInfo.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Fills the part `name` of an icon's layout `box` from `user`: the place ("TEXT_NUM"), the
/// score ("TEXT_SCORE") and the photo ("PHOTO_ICON"). False, and nothing done, for any other part.
bool fillFriendIconPart(vexel::DisplayGroup* box, const std::string& dialogKey, const std::string& name,
                        const TopUserInfo& user);

}  // namespace nestora
