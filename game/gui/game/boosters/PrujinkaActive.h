#pragma once
// The spring booster's effect: the spring's rings reach further columns, step by step.

#include <optional>
#include <string>
#include <vector>

#include "game/gui/game/boosters/BoosterEffectClip.h"

namespace nestora {

/// The spring ("PRUJINKA_ACTIVE", oriented): holds until its action, which reports each ring
/// label's rank to the middle callback at its frame (0 for the earliest), then -1 at 45 frames
/// before the end. The white splash part of the target's colour shows once a target was given.
class PrujinkaActive : public BoosterEffectClip {
public:
    PrujinkaActive();

    void changeBlock(const std::shared_ptr<Block>& block) override;
    void disappear(Callback then = nullptr) override;
    void action(Callback finish, MiddleCallback middle) override;
    void onNewElementAdded(const std::string& partName) override;

    static inline const std::string DESTROY5 = "DESTROY5";
    /// The ring labels, from the middle column outwards.
    static const std::vector<std::string>& ringLabels();
    static inline const std::string SPLASH = "WHITE_SPLASH_FX_";
    /// The splash part chosen for the target (none before the first target).
    const std::optional<std::string>& splashToShow() const { return strNameToShow_; }

protected:
    void afterDraw() override;

private:
    std::vector<int32_t> arrProgressPoints_;
    std::vector<bool> reported_;
    const std::vector<std::string> arrNamesToHide_;
    std::optional<std::string> strNameToShow_;
    std::string blockColor_;
    std::shared_ptr<PartContainer> prujinkaStatic_;
    int32_t frameToHideStatic_ = 0;
};

}  // namespace nestora
