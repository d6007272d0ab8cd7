#pragma once
// One star of the in-level score bar.

#include <string>

#include "game/gui/dialogs/elements/OneLayoutElement.h"

namespace nestora {

/// A star of the score bar ("INGAME_SCOREBAR_TARGET"): grey at "pause1", gold with its splash
/// at "pause2". Parts it lacks are skipped; a low-end device builds no splash.
class IngameScoreBarTarget : public OneLayoutElement {
public:
    static inline const std::string KEY = "INGAME_SCOREBAR_TARGET";

    IngameScoreBarTarget();

    /// Lights the star.
    void goActive();
    /// Puts the star out again.
    void goDeactive();
    bool elementIsEnabledToAdd(const std::string& partName) override;

protected:
    void onShown() override;

private:
    void showPart(const std::string& partName, bool on);
};

}  // namespace nestora
