#pragma once
// The birds panel of the in-level score panel: saved nestlings out of those required.

#include <optional>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class GameEvent;

/// The birds panel ("BIRDS_PANEL"): prints saved/required nestlings, shows the last freed
/// species with its clip running (the other species' clips hidden and stopped), reports the goal
/// reached or lost again ("complite_target" {"pets", value}) and plays "bird_free_end" when the
/// count lands on the total.
class IngameBirdsContainer : public BaseVexelDialog {
public:
    static inline const std::string KEY = "BIRDS_PANEL";
    static inline const std::string FREE_PART = "BIRD_SMALL_FREE_";
    static inline const std::string TEXT_PART = "TEXT_BIRDS_PANEL";
    static inline const std::string GOAL_SOUND = "bird_free_end";
    /// The species of the last freed nestling; none until one is freed. It outlives a panel the
    /// layout rebuilds; the level screen clears it when it goes.
    static inline std::optional<std::string> _lastBirds;

    IngameBirdsContainer();

    /// The goal is reached (the last report sent true).
    bool targetReached() const { return targetReached_; }
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

private:
    void onNestling(const GameEvent& event);
    void showLastSpecies();
    void setSpeciesPart(const std::string& partName, bool shown);
    void printCount();

    bool targetReached_ = false;
    vexel::Subscription nestlings_;
};

}  // namespace nestora
