#pragma once
// One praise word: it swells in the middle of the screen, bursts into bubbles and fades.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// A praise word on the stage. Its container grows from nothing to 1.7 times the screen scale
/// in 0.3 s, gets its bubble bursts behind the text, settles to 1.2 in 0.2 s, waits 0.2 s and
/// fades in 0.3 s; then the popup removes and disposes itself (1.0 s in all). The word is a
/// localisation key; its text sets the box: 74 high, 74 wide per two characters.
class PopupText : public vexel::DisplayGroup {
public:
    static constexpr int32_t _SIZE = 56;
    static constexpr uint32_t COLOR = 0xFFFFFF;
    static inline const std::string FONT = "blockheavy";
    static inline const std::string JP_STYLE = "popup";
    static constexpr double GROW_MS = 300;
    static constexpr double SETTLE_MS = 200;
    static constexpr double HOLD_MS = 200;
    static constexpr double FADE_MS = 300;
    static constexpr double GROWN = 1.7;
    static constexpr double SETTLED = 1.2;
    static constexpr double BURST_SCALE = 0.7;
    static constexpr double BURSTS_PER_UNIT = 0.03;

    /// The word `word` centred on the stage point (x, y); the animation starts at once.
    PopupText(int32_t x, int32_t y, const std::string& word);

    /// The box height: the font size in pixels at 96 dpi.
    static int32_t heightOfBox();
    /// The box width of a text: 74 for every two characters (UTF-16 units, as the phone counts).
    static int32_t widthOfBox(const std::string& text);
    /// Where the bursts go along the box: n = width x 0.03 of them, g = width / n apart, the
    /// first at g / 2 (all whole numbers); none for a box under 34 wide.
    static std::vector<int32_t> burstPositions(int32_t width);

    int32_t PTwidth() const { return PTwidth_; }
    int32_t PTheight() const { return PTheight_; }
    double scale() const { return _scale; }
    const std::string& text() const { return text_; }
    /// The animated container (none once the popup has ended).
    const std::shared_ptr<vexel::DisplayGroup>& cont() const { return cont_; }
    /// The text node (a bitmap-font label, or a raster text in Japanese).
    const std::shared_ptr<vexel::DisplayNode>& textField() const { return textField_; }

private:
    void build(int32_t x, int32_t y);
    void start();
    void addBursts();
    void settle();
    void fade();
    void finish();

    std::string text_;
    int32_t PTwidth_ = 0;
    int32_t PTheight_ = 0;
    double _scale = 1;
    std::shared_ptr<vexel::DisplayGroup> cont_;
    std::shared_ptr<vexel::DisplayNode> textField_;
};

}  // namespace nestora
