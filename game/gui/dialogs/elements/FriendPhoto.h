#pragma once
// A friend's photo placed on a photo part of a dialog or an element.

#include <memory>

#include "game/net/socialapi/Data/SocApiUser.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

class VexelAvatarLoader;

/// Puts a new avatar loader of the user's photo into the holder, sized width x height (with a
/// round mask when asked) and centred on whole pixels; the first loader there before is
/// removed and disposed. Returns the new loader.
std::shared_ptr<VexelAvatarLoader> placeFriendPhoto(vexel::DisplayGroup& holder, const SocApiUser& user,
                                                    int width, int height, bool roundMask);

}  // namespace nestora
