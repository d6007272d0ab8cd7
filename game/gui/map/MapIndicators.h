#pragma once
// The indicator panel of the saga map (and of the pet screen).

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The layout "MAP_INDIKATORS1": the lives and money panels, the mail, shop, bonus-task, pet,
/// wheel and leaderboard buttons as the player's level, network and screen allow, and the sale
/// sign "ANIMATED_TABLE" while the long-time-no-purchase sale runs.
class MapIndicators : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MAP_INDIKATORS1";

    MapIndicators();

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeader(const std::string& partName) override;
    void destructor() override;

private:
    void updateMailVisibility();
    void jelly(const std::string& partName);
    /// A desktop hover tooltip on a part (title and text are language keys).
    void addTip(const std::string& partName, const std::string& title, const std::string& text);

    std::vector<std::shared_ptr<vexel::DisplayNode>> _tipped;
    vexel::Subscription statusOnline_;
    vexel::Subscription saleFinished_;
};

}  // namespace nestora
