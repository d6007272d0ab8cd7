#pragma once
// The achievements manager, as far as the shell uses it: the login with its one callback, the
// quest table, the game-service player's id and the reset of achievements.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace nestora {

/// Achievements and the leaderboard on the platform's game service. This build runs where no
/// game service exists (no Game Center, no Google Play Games): the login calls back at once,
/// nobody is ever logged in and the reset of achievements has nothing to reset. The quest
/// table is read from the content all the same. The achievements subsystem fills in the rest.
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
    /// Counts an achievement event (group, object, action, amount, name); the quest table
    /// comes with the achievements subsystem, so nothing is counted yet.
    void sendEvent(const std::string&, const std::string&, const std::string&, int32_t, const std::string&) {}
    /// The quest table as setQuest read it.
    const nlohmann::json& quests() const { return quests_; }
    bool initialized() const { return initialized_; }

private:
    QuestManager() = default;
    static std::unique_ptr<QuestManager>& slot() {
        static std::unique_ptr<QuestManager> q;
        return q;
    }
    nlohmann::json quests_ = nlohmann::json::object();
    bool initialized_ = false;
};

}  // namespace nestora
