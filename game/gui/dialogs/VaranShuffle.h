#pragma once
// The lizard clip that shuffles the stones of the visible field.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"

namespace nestora {

class Block;

/// The shuffle ("VARAN_SHUFFLE"): a lizard clip played once, as a closing (not modal, no taps,
/// forgotten by the dialog manager at once). At frame `ACTION` the stones and many-colour
/// stones of the visible window leave their cells and whirl about a centre; at `FINISH` each
/// flies in `TIM_MOVE_BLOCK` seconds to another candidate's cell (a permutation, so every
/// candidate cell gets one block and nothing else moves). When the flights have ended the
/// field sorts its blocks, starts again and "outOfCombinationsBoosterActivated" goes out once.
class VaranShuffle : public BaseVexelDialog {
public:
    static inline const std::string KEY = "VARAN_SHUFFLE";
    static constexpr int ACTION = 63;
    static constexpr int FINISH = 81;
    static constexpr double OFFSET_X = 290;
    static constexpr double OFFSET_Y = 280;
    static constexpr double SPEED_ANGLE = 20;
    static constexpr double TIM_MOVE_BLOCK = 0.6;

    /// One whirling block.
    struct Moving {
        std::shared_ptr<Block> block;
        double radius = 0;
        double placementAngle = 0;  // degrees
        double x = 0;
        double y = 0;
        double angle = 0;    // radians
        int32_t number = 0;  // its place in field order
        int32_t cell = 0;    // the cell it left
    };

    VaranShuffle();

    /// Stops the field and plays the clip (called by the dialog manager once it owns it).
    void start();
    void tick() override;
    void destructor() override;

    const std::vector<Moving>& moving() const { return moving_; }

private:
    void collect();
    void whirl();
    void flyBack();

    std::vector<Moving> moving_;
    bool collected_ = false;
    bool flown_ = false;
};

}  // namespace nestora
