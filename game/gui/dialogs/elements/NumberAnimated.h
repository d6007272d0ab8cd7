#pragma once
// The fill of a three-piece bar for a running total (score, saved nestlings, cleared blocks).

#include <array>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

/// Sizes the pieces "BAR_LEFT", "BAR_CENTER" and "BAR_RIGHT" inside a container for a running
/// total. The bar runs through up to four segments (0..min, min..midl, midl..max and max..1.1 x
/// max, taking 40 %, 30 %, 20 % and 10 % of the length); with min 0 one segment 0..max takes it
/// all. A container or piece that is missing leaves the fill inert; the bar part
/// "PHOTO_POSITION" only computes lengths and draws nothing. Not a display object: the element
/// that creates it owns it.
class NumberAnimated {
public:
    static constexpr int CPINK = 0;
    static constexpr int CBLUE = 1;
    static constexpr int CGREEN = 2;
    /// The length each end piece takes from the fill.
    static constexpr double WIDTH_BAR = 8;

    NumberAnimated(std::shared_ptr<vexel::DisplayGroup> container, const std::string& barName, int colour,
                   double max, double midl = 0, double min = 0);

    /// Adds a signed amount of points.
    void setScore(double points);

    double summ_score = 0;
    double realSizeBar = 0;
    bool stopAddScore = false;
    bool notBar = false;
    double summ_width() const { return summWidth_; }

private:
    enum class Marker { None, Active, Done };
    struct Piece {
        std::shared_ptr<vexel::DisplayNode> part;
        Marker marker = Marker::None;
    };

    static double barLength(const vexel::DisplayGroup* container, const std::string& barName);
    void enterSegment(int segment);
    void switchSegment();
    void layoutFor(double w);
    static void setPieceWidth(const Piece& piece, double width);
    static bool fieldHasCountableBlocks();

    std::shared_ptr<vexel::DisplayGroup> container_;
    std::array<Piece, 3> pieces_;  // left, centre, right
    double originX_ = 0;
    double summWidth_ = 0;
    double work_ = 0;
    double max_, midl_, min_;
    int segment_ = 1;
    double target_ = 0;
    double onePercentPoints_ = 1;
    double pixelsPerPercent_ = 0;
    double carry_ = 0;
    bool switchPending_ = false;
};

}  // namespace nestora
