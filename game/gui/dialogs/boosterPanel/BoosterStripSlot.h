#pragma once
// The booster strip a dialog holds in its part "GUI_BUSTER__1", stepped by the dialog's arrows.

#include <memory>
#include <string>

namespace vexel {
class DisplayNode;
}

namespace nestora {

class BoostersBlock;

/// A dialog's booster strip: built into the holder part "GUI_BUSTER__1" as the dialog makes that
/// part, and stepped one button on by "BTN_ARROW_BLUE_2__2" and back by "BTN_ARROW_BLUE_LEFT_2".
/// A dialog whose layout has no holder has no strip, and its arrows do nothing.
class BoosterStripSlot final {
public:
    static inline const std::string PART = "GUI_BUSTER__1";
    static inline const std::string ARROW_RIGHT = "BTN_ARROW_BLUE_2__2";
    static inline const std::string ARROW_LEFT = "BTN_ARROW_BLUE_LEFT_2";
    static constexpr double STRIP_SCALE = 0.85;

    /// Builds the strip into the holder when `partName` is the holder's (once).
    void onPartAdded(const std::string& partName, vexel::DisplayNode* holder);
    /// Steps the strip for an arrow part; false for any other part.
    bool onArrow(const std::string& partName);
    const std::shared_ptr<BoostersBlock>& strip() const { return strip_; }
    /// Tears the strip down with its dialog.
    void remove();

private:
    std::shared_ptr<BoostersBlock> strip_;
};

}  // namespace nestora
