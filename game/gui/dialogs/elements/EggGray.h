#pragma once
// The friend's grey egg of the bet dialogs.

#include <string>

#include "game/gui/ScreenSources.h"
#include "game/gui/dialogs/elements/PhotoEgg.h"

namespace nestora {

/// The grey egg, built for "EGG_GREY_1" and "EGG_GREY1" with the layout stored under exactly
/// that key (no orientation variant): the photo rounded on the placeholder face centred on its
/// part; once laid, the photo part takes taps.
class EggGray : public PhotoEgg {
public:
    explicit EggGray(std::string layoutKey)
        : PhotoEgg(layoutKey, ScreenSources::object(layoutKey), Kind{true, true, true}),
          layoutKey(std::move(layoutKey)) {}

    /// The part name it was built for, which is its layout key.
    std::string layoutKey;
};

}  // namespace nestora
