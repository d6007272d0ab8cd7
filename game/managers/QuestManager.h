#pragma once
// The achievements manager, as far as the shell and the dialog manager use it: the login with its
// one callback, the quest table, the game-service player's id and the counters of game events.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

namespace nestora {

/// Achievements and the leaderboard on the platform's game service. This build runs where no
/// game service exists (no Game Center, no Google Play Games): the login calls back at once,
/// nobody is ever logged in and the reset of achievements has nothing to reset. The quest
/// table is read from the content all the same; game events are counted in memory (not yet
/// saved). The achievements subsystem fills in the rest (reports, the local save).
class QuestManager {
public:
    static QuestManager& instance() {
        auto& q = slot();
        if (!q) q.reset(new QuestManager());
        return *q;
    }
    static void resetForTests() { slot().reset(); }

    /// Logs in to the platform's service and calls back exactly once per call: at once
    /// without a service (always, here), and at once for every later call.
    void init(const std::function<void()>& callback);
    /// Copies the quest table from the data object "quests" (an empty table without one).
    void setQuest();
    /// Resets the player's achievements on the service; nothing without a logged-in service.
    void resetAchievement();

    /// The game-service player id; empty while no player is logged in to the service.
    std::string gcID;
    bool hasGcID() const { return !gcID.empty(); }
    /// The quest table as setQuest read it.
    const nlohmann::json& quests() const { return quests_; }
    bool initialized() const { return initialized_; }

    static inline const std::string COUNTING_MAX = "max";
    /// The counter of (type, target, action[, name]).
    using CounterKey = std::tuple<std::string, std::string, std::string, std::string>;

    /// Adds the value to the counter (and to the name's counter below it when given), or keeps
    /// the larger of the two with counting "max".
    void sendEvent(const std::string& type, const std::string& target, const std::string& action,
                   int64_t value, const std::string& name = "", const std::string& counting = "sum") {
        bump({type, target, action, ""}, value, counting);
        if (!name.empty()) bump({type, target, action, name}, value, counting);
        ++eventsSent;
    }
    /// Checks the quests against the counters; the quest table is not built yet.
    void refresh() { ++refreshes; }
    /// Submits the total score to the leaderboard; without a logged-in service only counted.
    void refreshUserScore() { ++scoreRefreshes; }

    int64_t counter(const std::string& type, const std::string& target, const std::string& action,
                    const std::string& name = "") const {
        auto it = counters.find({type, target, action, name});
        return it == counters.end() ? 0 : it->second;
    }
    std::map<CounterKey, int64_t> counters;
    int eventsSent = 0;
    int refreshes = 0;
    int scoreRefreshes = 0;

private:
    QuestManager() = default;
    void bump(const CounterKey& key, int64_t value, const std::string& counting) {
        auto& slot = counters[key];
        slot = counting == COUNTING_MAX ? std::max(slot, value) : slot + value;
    }
    static std::unique_ptr<QuestManager>& slot();
    nlohmann::json quests_ = nlohmann::json::object();
    bool initialized_ = false;
};

}  // namespace nestora
