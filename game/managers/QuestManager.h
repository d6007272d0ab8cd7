#pragma once
// The achievements manager: counters of game events, the quest table, the game service's
// login, player and leaderboard.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"

namespace vexel {
class Timer;
}

namespace nestora {

class IAchievementsWrapper;

/// Counts game events under "counters" in the routed store, compares them with the quest table
/// of the content and unlocks the achievements reached on the platform's game service (Game
/// Center, Google Play Games). It logs the player into the service at start-up and owns the
/// service's player id, which routes the offline player's store. Without a service (this
/// desktop) the login calls back at once and the events are still counted and saved.
class QuestManager {
public:
    static inline const std::string COUNTING_SUM = "sum";
    static inline const std::string COUNTING_MAX = "max";
    /// How long start-up waits for the first login answer, in milliseconds of the game's clock.
    static constexpr double FIRST_LOGIN_WAIT_MS = 10'000;

    static QuestManager& instance();
    static void resetForTests();
    ~QuestManager();

    /// Starts the service's login; `callback` runs once, at the first answer (or after the wait
    /// bound), at once without a service or when init has run before.
    void init(const std::function<void()>& callback);
    /// Loads the quest table and asks the service for the open achievements.
    void setQuest();
    /// Counts one game event and saves the counters.
    void sendEvent(const std::string& type, const std::string& target, const std::string& action,
                   int64_t value, const std::string& name = "", const std::string& counting = "sum");
    /// Checks the quests against the counters and reports those reached.
    void refresh();
    /// Stores the open achievements, then checks as refresh does.
    void synchronize(const std::optional<std::vector<std::string>>& openIds);
    nlohmann::json* getQuest(const std::string& id);
    nlohmann::json* getQuestByGoogleId(const std::string& googleId);
    /// Submits the total score to the default leaderboard.
    void refreshUserScore();
    /// Opens the leaderboard, logging in first when needed.
    void showLeaderBoard();
    void resetAchievement();

    /// The counters record, read from the routed store at its first use.
    const nlohmann::json& countersRecord();
    bool countersLoaded() const { return countersLoaded_; }
    /// The count of a path (0 when absent).
    int64_t counter(const std::string& type, const std::string& target, const std::string& action,
                    const std::string& name = "");
    /// The in-memory counters (loaded on first use; clearing them makes the next use read them anew).
    nlohmann::json counters;

    /// The game-service player id; empty while no player is logged in.
    std::string gcID;
    bool hasGcID() const { return !gcID.empty(); }
    /// The quest table as setQuest read it.
    const nlohmann::json& quests() const { return quests_; }
    const std::vector<std::string>& userAchievement() const { return userAchievement_; }
    bool initialized() const { return _isInited; }
    IAchievementsWrapper* backEnd() const { return backEnd_; }
    /// Calls of refresh and refreshUserScore (the level flow's tests read them).
    int refreshes = 0;
    int scoreRefreshes = 0;

private:
    QuestManager() = default;
    void onLoginAnswer(bool success);
    void afterLoginToGC();
    void reLogin();
    void checkQuests();
    double progressOf(const std::string& id);
    int64_t targetOf(const std::string& id);
    void saveCounters();
    void followBackEnd();

    IAchievementsWrapper* backEnd_ = nullptr;
    bool _isInited = false;
    bool _isFirstLogin = true;
    bool countersLoaded_ = false;
    std::string _lastLogined;
    std::function<void()> startCallback_;
    std::unique_ptr<vexel::Timer> firstLoginWait_;
    vexel::Subscription firstLoginTimeout_;
    nlohmann::json quests_ = nlohmann::json::array();
    std::vector<std::string> userAchievement_;
};

}  // namespace nestora
