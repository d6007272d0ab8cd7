#pragma once
// The Game Center back end of the achievements manager.

#include <memory>

#include "game/utils/achievements/GameServiceWrapper.h"

namespace nestora {

/// Game Center on iOS: a percent per achievement, open achievements loaded in two steps
/// (descriptions, then the player's progress).
class GameCenterWrapper final : public GameServiceWrapper {
public:
    /// The platform's Game Center; none on the desktop.
    static std::shared_ptr<IGameService>& platform();
    static GameCenterWrapper& instance();
    static void resetForTests();
    /// The runtime's manufacturer text names iOS.
    static bool iOS();

    void init(Callback itsOK = nullptr, Callback fail = nullptr) override;
    void getAchievements() override;
    void resetAchievement() override;

private:
    explicit GameCenterWrapper(std::shared_ptr<IGameService> service);
    void sendReport(const Report& report) override;
    void reportFailed(const GameServiceEvent& event) override;
    std::string tag() const override { return "[GameCenter]"; }

    std::vector<std::string> _completeAchievements;
};

}  // namespace nestora
