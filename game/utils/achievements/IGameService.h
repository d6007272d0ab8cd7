#pragma once
// The platform's game service (Game Center, Google Play Games), as the back ends reach it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nestora {

/// Kinds of answers the service sends, each in a later frame (a sign-in may come at once).
enum class GameServiceAnswer {
    SignedIn,
    SignInFailed,
    ScoreReported,
    ScoreFailed,
    ViewClosed,
    AchievementReported,
    AchievementFailed,
    DescriptionsLoaded,
    DescriptionsFailed,
    ProgressLoaded,
    ProgressFailed,
    AchievementsLoaded,
    AchievementsFailed,
};

/// One achievement as a service lists it: Game Center's descriptions (id, hidden) and progress
/// entries (id, completed, percent); Google Play Games' achievements (id, state).
struct GameServiceAchievement {
    std::string id;
    bool hidden = false;
    bool completed = false;
    double percent = 0;
    /// Google Play Games: "hidden", "revealed" or "unlocked".
    std::string state;
};

/// What one answer carries.
struct GameServiceEvent {
    GameServiceAnswer kind = GameServiceAnswer::SignInFailed;
    std::vector<GameServiceAchievement> achievements;
    std::string errorId;
    std::string reason;
};

/// The service's operations; every call may throw (the back ends guard them).
class IGameService {
public:
    virtual ~IGameService() = default;
    virtual bool isSupported() = 0;
    virtual bool isSignedIn() = 0;
    virtual std::string playerId() = 0;
    /// The alias (Game Center) or name (Google Play Games).
    virtual std::string playerName() = 0;
    /// Where answers go; one listener for the run.
    virtual void setListener(std::function<void(const GameServiceEvent&)> listener) = 0;
    /// Creates the service object; `ready` runs when the service is ready (may be at once).
    virtual void start(std::function<void()> ready) = 0;
    virtual void signIn() = 0;
    virtual void submitScore(int64_t score, const std::string& leaderboard) = 0;
    virtual void showLeaderboard(const std::string& leaderboard) = 0;
    virtual void showAchievements() = 0;
    virtual void loadDescriptions() = 0;
    virtual void loadProgress() = 0;
    virtual void loadAchievements() = 0;
    /// Reports a percent (Game Center) or unlocks (Google Play Games).
    virtual void reportAchievement(const std::string& id, int percent) = 0;
    virtual void resetAchievements() = 0;
};

}  // namespace nestora
