#pragma once
// The beating heart decoration of the lives dialogs.

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "BEAT_HEART2" from frame 1 to "finish", endlessly.
class BeatHeart2Sn : public OneLayoutElement {
public:
    BeatHeart2Sn() : OneLayoutElement("BEAT_HEART2", true) {}
};

}  // namespace nestora
