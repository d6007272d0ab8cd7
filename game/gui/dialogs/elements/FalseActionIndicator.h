#pragma once
// The looping indicator of an action that cannot be taken.

#include <string>

#include "game/gui/game/BaseVexelGameElement.h"

namespace nestora {

/// The indicator clip ("FALSE_ACTION_INDICATOR", looked up exactly): asks for its state
/// "pause" and, as a looping element, runs through all its frames again and again.
class FalseActionIndicator : public BaseVexelGameElement {
public:
    static inline const std::string KEY = "FALSE_ACTION_INDICATOR";
    FalseActionIndicator();
};

}  // namespace nestora
