#pragma once
// The rows-left indicator of tall levels, in the field border.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// "LEVEL_INDIKATOR": shows in "TEXT_LEVEL_INDIKATOR" how many rows of the level still lie
/// below the nine-row window (`realHeight` - 9), updated each time the field moves up
/// ("moveField"). Once the level is no longer tall it takes itself off the display list.
class LevelIndicator : public BaseVexelDialog {
public:
    static inline const std::string KEY = "LEVEL_INDIKATOR";
    static inline const std::string TEXT_LEVEL_INDIKATOR = "TEXT_LEVEL_INDIKATOR";

    LevelIndicator();

    /// The text part, null until the layout has made it.
    const std::shared_ptr<PartContainer>& countTextSteps() const { return countTextSteps_; }

    void RotateDlg() override {}
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    void updateIndicator();

    std::shared_ptr<PartContainer> countTextSteps_;
    vexel::Subscription moveField_;
    bool shown_ = false;
};

}  // namespace nestora
