#pragma once
// The field holder of the in-level screen: the clipped, scaled window the field's blocks are drawn in.

#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

class MenuInGame;

/// The part "GAME_FIELD" of the in-level screen. It holds `containerField`, the clipped and
/// scaled holder of the field's block container with the animation layer above it, and sits at
/// minus half the nine-cell window so that the field's centre falls on the part's origin.
/// `init` reads the mask part ("REDMASK") for the visible height and sets the clipping;
/// `setSize` computes the field's scale for each level screen (`activeScale`, phones in
/// portrait) once the score panel and the booster carousel have both shown, places the field
/// and reports "calcsize".
class FieldContainer : public vexel::DisplayGroup {
public:
    static inline const std::string NAME_FIELD = "GAME_FIELD";
    static inline const std::string NAME_MASK = "__MASK";
    static inline const std::string RED_MASK = "REDMASK";
    static constexpr double CELL = 70;
    static constexpr double WINDOW = 9 * CELL;
    /// Panel signals that must arrive before the first scale is computed.
    static constexpr int SIGNALS_NEEDED = 2;

    /// The field's scale on phones; -1 until the current level screen has computed it.
    static inline double activeScale = -1;
    /// Panel signals counted so far.
    static inline int countShowElements = 0;
    /// The scale the field is drawn at: `activeScale`, or 1 while it is not known (landscape
    /// keeps the field unscaled, so readers must not take -1 for a scale).
    static double fieldScale() { return activeScale > 0 ? activeScale : 1; }

    /// The field holder in the part "GAME_FIELD" of the in-level screen's inner sprite (null
    /// when that part holds something else); remembers the inner sprite.
    static std::shared_ptr<FieldContainer> getFieldInDialog(
        const std::shared_ptr<vexel::DisplayGroup>& dialog);

    FieldContainer();
    ~FieldContainer() override;

    /// Reads the mask, sets the clipping rectangle and removes the mask.
    void init();
    /// Scales and places the field (see the class comment).
    void setSize();
    /// The stage has a new size: a field measured already (phones in portrait) is measured
    /// again as a level opened at that size measures it, placed, its border fitted, and
    /// "calcsize" reported (the booster carousel takes the new scale).
    void measureAgain();
    /// Takes the holder down: listeners, the animation layer, the holder and what it holds.
    /// The field's own block container is handed back first (the field disposes it itself).
    void destroy();

    const std::shared_ptr<vexel::DisplayGroup>& containerField() const { return containerField_; }
    const std::shared_ptr<vexel::DisplayGroup>& layerAnimation() const { return layerAnimation_; }
    /// Over the field like the animation layer, but not clipped to the field's window: the
    /// booster effects over the top row play whole.
    const std::shared_ptr<vexel::DisplayGroup>& layerEffects() const { return layerEffects_; }
    const vexel::Rect& rectangleField() const { return rectangleField_; }

    static double xWidthOffest();
    static double cloudHeight();
    static void resetForTests();

private:
    void onPanelShown();
    void computeActiveScale(MenuInGame& screen);
    /// Gives the holder `activeScale` (1 in landscape), places it and reports "calcsize"; fits
    /// the border when the scale was just `computed`.
    void placeAtScale(bool computed);
    void setSizeForBrowser();
    MenuInGame* screen() const;
    std::shared_ptr<vexel::DisplayNode> findMask(const vexel::DisplayGroup& dialog) const;

    static std::weak_ptr<vexel::DisplayGroup>& dialogIngame();

    std::shared_ptr<vexel::DisplayGroup> containerField_;
    std::shared_ptr<vexel::DisplayGroup> layerAnimation_;
    std::shared_ptr<vexel::DisplayGroup> layerEffects_;
    std::shared_ptr<vexel::DisplayNode> maskShadow_;
    vexel::Rect rectangleField_;
    vexel::Subscription panelLoaded_;
    vexel::Subscription scoreShown_;
    double startXPosition_ = 0;
    double startYPosition_ = 0;
};

}  // namespace nestora
