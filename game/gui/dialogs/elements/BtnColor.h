#pragma once
// A coloured cube button of the colour-choice dialogs.

#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A plain container (no layout) holding the interface picture "GUI_CUBE_" + colour, scaled
/// by 1.1, with "BOOSTER_SHADOW" above it. The colour word is the second "_" word of the part
/// name without "BODY" ("BTN_PINKBODY" gives "PINK"). When first on the stage it makes the
/// owner's part container touchable; its pictures sit in an unnamed container, so a tap on them
/// names no part.
class BtnColor : public vexel::DisplayGroup {
public:
    explicit BtnColor(const std::string& partName);

    const std::string& color() const { return color_; }
    /// The colour word of a part name ("" when it has no second word).
    static std::string colorOf(const std::string& partName);

private:
    std::string color_;
    vexel::Subscription firstOnStage_;
};

}  // namespace nestora
