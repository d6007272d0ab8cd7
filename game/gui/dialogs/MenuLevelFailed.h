#pragma once
// The dialog of a failed level.

#include <cstdint>
#include <memory>

#include "game/figures/levels/LevelInfo.h"
#include "game/gui/dialogInterface/IStartGame.h"
#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/utils/DialogData.h"

namespace nestora {

/// The failed dialog: the level number, the score, the goals with a green or red mark each,
/// replay and close. It waits in the dialog queue. Replay needs a life: without one the
/// no-lives dialog comes first, with this dialog queued behind it. `initGame` is the replay:
/// it hides, keeps the map down, runs the level screen's teardown and, once the screen reports
/// "playWindowDestroyed", starts the same level again.
class MenuLevelFailed : public BaseVexelDialog, public IStartGame {
public:
    MenuLevelFailed(std::shared_ptr<LevelInfo> levelInfo, DialogData::Callback callback);

    /// The level's completion percent for the analytics: the mean of the score share (of the
    /// one-star threshold) and the goal share, each in whole percents of at most 100.
    static int32_t completionPercent(const LevelInfo& info);

    /// Queues the dialog, plays the melody and reports the failure.
    void start();
    void closeDialog() override;
    void initGame() override;
    void onTouchHeader(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void login() override;

    std::shared_ptr<LevelInfo> levelInfo;
    DialogData::Callback callback;
    int32_t location = 0;
    int32_t level = 0;

private:
    void replay();
    void queueShow();
    int32_t scoreTarget() const;

    bool closing_ = false;
};

}  // namespace nestora
