#pragma once
// The achievements manager, as far as the shell and the dialog manager use it: the
// game-service player's id and the counters of game events.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace nestora {

/// Achievements and the leaderboard on the platform's game service. Only the service's
/// player id and the event counters (kept in memory, not yet saved) are here; the quest table,
/// the reports and the local save come with the achievements subsystem.
class QuestManager {
public:
    static QuestManager& instance() {
        auto& q = slot();
        if (!q) q.reset(new QuestManager());
        return *q;
    }
    static void resetForTests() { slot().reset(); }

    /// The game-service player id; empty while no player is logged in to the service.
    std::string gcID;
    bool hasGcID() const { return !gcID.empty(); }

    static inline const std::string COUNTING_MAX = "max";
    /// The counter of (type, target, action[, name]).
    using CounterKey = std::tuple<std::string, std::string, std::string, std::string>;

    /// Adds the value to the counter (and to the name's counter below it when given), or keeps
    /// the larger of the two with counting "max".
    void sendEvent(const std::string& type, const std::string& target, const std::string& action, int64_t value,
                   const std::string& name = "", const std::string& counting = "sum") {
        bump({type, target, action, ""}, value, counting);
        if (!name.empty()) bump({type, target, action, name}, value, counting);
        ++eventsSent;
    }
    /// Checks the quests against the counters; the quest table is not built yet.
    void refresh() { ++refreshes; }

    int64_t counter(const std::string& type, const std::string& target, const std::string& action,
                    const std::string& name = "") const {
        auto it = counters.find({type, target, action, name});
        return it == counters.end() ? 0 : it->second;
    }
    std::map<CounterKey, int64_t> counters;
    int eventsSent = 0;
    int refreshes = 0;

private:
    QuestManager() = default;
    void bump(const CounterKey& key, int64_t value, const std::string& counting) {
        auto& slot = counters[key];
        slot = counting == COUNTING_MAX ? std::max(slot, value) : slot + value;
    }
    static std::unique_ptr<QuestManager>& slot() {
        static std::unique_ptr<QuestManager> q;
        return q;
    }
};

}  // namespace nestora
