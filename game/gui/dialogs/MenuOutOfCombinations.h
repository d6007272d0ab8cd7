#pragma once
// The offer of a booster when the field of a running level has no group left to remove.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/boosterPanel/BoosterStripSlot.h"
#include "game/gui/utils/DialogData.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// The booster offer ("MENU_PETS_LOST_OUTCOMBINATIONS"): its booster strip lets the player
/// arm an owned booster (the field goes on) or open the booster shop for one the player lacks
/// (the offer goes, the level's failed record stays for the offer the shop brings back). Giving
/// up shows the red banner with the record. Opened by the dialog manager directly.
class MenuOutOfCombinations : public BaseVexelDialog {
public:
    static inline const std::string KEY = "MENU_PETS_LOST_OUTCOMBINATIONS";
    static inline const std::string BOOSTER_PART = BoosterStripSlot::PART;
    static constexpr double BOOSTER_SCALE = 1.065;

    /// The level's failed end-of-level record while an offer, or the booster shop opened from
    /// one, is up; none otherwise.
    static inline DialogDataPtr savedDialogData;

    /// An offer can be made: the player's level data lists at least one booster.
    static bool isAvailable();
    /// Gives up: the red banner with the saved record (dropped), or, without one, the field
    /// tests the end of the level again.
    static void endOutOfCombinations();
    static void resetForTests();

    explicit MenuOutOfCombinations(DialogDataPtr record);

    /// Plays the opening to "pause" (called by the dialog manager once it owns the dialog).
    void start();
    void closeDialog() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    std::vector<NodePtr> getTextFieldForAJellyButton(const std::string& partName) override;
    void tick() override;
    void destructor() override;

    bool destroyed = false;
    const BoosterStripSlot& boosters() const { return boosters_; }

private:
    void onBoosterArmed();
    void onBoosterShop();
    void giveUp();

    bool closing_ = false;
    BoosterStripSlot boosters_;
    vexel::Subscription activating_;
    vexel::Subscription shop_;
};

}  // namespace nestora
