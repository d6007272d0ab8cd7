#pragma once
// The score panel that sets the player against friends on the level.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class GameEvent;

/// The social score panel ("SCORE_BAR_PANEL"): the level number and score, the score bar, the
/// best result among the player and friends as a tooltip, the player's photo climbing with the
/// bar's fill, the photo of the friend with the best score on the level (removed for good once
/// the player passes it) and three goal ticks. Layouts that show friends build it; the phone
/// form prints the score on "addPointsToUserShare" and carries no tooltip (desktop hovers only).
/// Its decorations ("A1".."A3", "SCORENUM_INGAME_SHADOW") are drawn as one cached layer.
class ScoreBarPanel : public BaseVexelDialog {
public:
    static inline const std::string KEY = "SCORE_BAR_PANEL";
    /// How close (px) the climbing photo may come under the friend's before the friend's goes.
    static constexpr double OVERTAKE_MARGIN = 5;

    ScoreBarPanel();

    /// Prints the score bar's score ("TEXT_SCORE_NUM_INGAME").
    void setScoreEvent();
    void setScoreText(const std::string& text);

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void destructor() override;

    const std::shared_ptr<vexel::DisplayGroup>& staticLayer() const { return staticLayer_; }
    /// The friend's photo part, null when none is shown.
    const std::shared_ptr<vexel::DisplayNode>& friendPhoto() const { return friendPhoto_; }
    const std::shared_ptr<vexel::DisplayNode>& playerPhoto() const { return playerPhoto_; }

private:
    const nlohmann::json& friendsOnLevel();
    void setUpFriendPhoto();
    void setUpPlayerPhoto();
    void showLevelNumber();
    void addBestResultTooltip(const std::string& partName);
    void onShown();
    void onFill(const GameEvent& event);
    void onTarget(const GameEvent& event);
    void setTick(int number, bool on);

    std::shared_ptr<vexel::DisplayGroup> staticLayer_;
    std::vector<std::string> decorations_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> tipped_;
    /// Parts taken away for the rest of the level (never built again by a later frame).
    std::set<std::string> gone_;
    std::optional<nlohmann::json> friends_;
    std::shared_ptr<vexel::DisplayNode> friendPhoto_;
    std::shared_ptr<vexel::DisplayNode> playerPhoto_;
    double lastWidth_ = 0;
    bool shown_ = false;
    vexel::Subscription language_;
    vexel::Subscription fill_;
    vexel::Subscription target_;
    vexel::Subscription points_;
};

}  // namespace nestora
