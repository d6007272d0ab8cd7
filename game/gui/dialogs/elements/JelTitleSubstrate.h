#pragma once
// The title plate of dialogs: a jelly substrate with a title text its owner sets.

#include <string>

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// Plays "JEL_TITLE_SUBSTRATE" once to "finish" and shows `textTileData` in its part
/// "TEXT_TITLES". Owners set the text (through the "jlz" text mode) in the step in which the
/// plate is added to them, before the plate's own parts appear. Its taps play no press
/// animation of its own.
class JelTitleSubstrate : public OneLayoutElement {
public:
    static inline const std::string NO_TEXT = "NO TEXT DATA";

    JelTitleSubstrate() : OneLayoutElement("JEL_TITLE_SUBSTRATE") {}

    std::string textTileData = NO_TEXT;

    void onNewElementAdded(const std::string& partName) override;
    void animationBtn(vexel::DisplayNode&) override {}

protected:
    void onShown() override { setTouchAllElemetns(); }
};

}  // namespace nestora
