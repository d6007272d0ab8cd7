#pragma once
// The star badge of a completed level.

#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

/// The layout "STARS_COMPLETED": `setStar(n)` plays it to the label "stars" + n. Without a
/// count it plays no frame.
class StarsComplite : public BaseVexelDialog {
public:
    static inline const std::string KEY = "STARS_COMPLETED";
    StarsComplite();
    void setStar(int count);
};

}  // namespace nestora
