#pragma once
// The achievements manager, as far as the shell reads it: the game-service player's id.

#include <cstdint>
#include <memory>
#include <string>

namespace nestora {

/// Achievements and the leaderboard on the platform's game service. Only the service's
/// player id is here; the achievements subsystem fills in the rest.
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
    /// Counts an achievement event (group, object, action, amount, name); the quest table
    /// comes with the achievements subsystem, so nothing is counted yet.
    void sendEvent(const std::string&, const std::string&, const std::string&, int32_t, const std::string&) {}

private:
    QuestManager() = default;
    static std::unique_ptr<QuestManager>& slot() {
        static std::unique_ptr<QuestManager> q;
        return q;
    }
};

}  // namespace nestora
