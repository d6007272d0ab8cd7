#pragma once
// A heart that beats once.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "HEART_BEAT" once up to "finish".
class HeartBeat : public OneLayoutElement {
public:
    HeartBeat() : OneLayoutElement("HEART_BEAT") {}
};

}  // namespace nestora
