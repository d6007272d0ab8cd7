#pragma once
// The level object: the screen of one level in play, its scoring and its end.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gui/utils/DialogData.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class GameEvent;
class LevelInfo;
struct GameEndReason;

/// The level object of one played level, made by the dialog manager and living until the
/// level's result dialogs have closed. It loads the in-level asset group, builds the level
/// screen (`IngameWindow`), turns every removal the field reports ("addPoints") into points
/// ("addPointsToUser"), decides at the level's end ("looseGameEnd") between the banner, the
/// out-of-moves offer and the out-of-combinations offer, applies bought moves, and tears the
/// level down, handing back to the map.
class PlayWindow : public vexel::DisplayGroup {
public:
    static inline const std::string NAME = "play_window";
    static inline const std::vector<std::string> STONE_COLORS = {"RED", "BLUE", "PINK", "YELLOW", "GREEN"};

    PlayWindow(int32_t location, int32_t level, nlohmann::json levelData = nullptr);
    ~PlayWindow() override;

    /// Starts the level: the in-level assets, the music, the listeners of play, the screen.
    void create();
    /// Ends the level on command as its own end does (the headless `end-level`): a win takes
    /// the given score and stars and its banner text by the 3-star rule; a loss shows the red
    /// banner and reports no score.
    void finishLevel(bool won, int32_t score, int32_t stars);
    /// Starts the teardown (the curtain, then the screen, the rule object, the assets).
    void destroyLevel();
    /// Takes a level off the screen without an end, as one without data goes: the reserved
    /// life is given back, nothing is booked or sent (the headless `play-level` replacing the
    /// level the first run started by itself).
    void withdraw();
    void rotateScreen() {}

    int32_t location() const { return location_; }
    int32_t level() const { return level_; }
    const std::shared_ptr<LevelInfo>& levelInfo() const { return levelInfo_; }
    /// The level's dialog record, made on first use; null before the level has ended once.
    const DialogDataPtr& record() const { return record_; }
    DialogDataPtr& dialogData();
    bool tornDown() const { return tornDown_; }
    /// True while the level is being played (from the start of play to an end).
    bool playing() const { return playing_; }

    /// Level objects alive now (a test sees the teardown leave nothing behind).
    static int liveCount() { return live_; }

private:
    void onAssetsLoaded();
    void createIngame();
    void listenToPlay();
    void addPointsHandler(const GameEvent& event);
    void onGameEnd(const GameEvent& event);
    /// The start of every end of the level, however it came: the field stops and a quit
    /// question still open goes.
    void stopForLevelEnd();
    int32_t foldSavedEggs();
    int32_t getRunningNestlingsScore(int32_t score);
    void debugWin(const nlohmann::json& request);
    void winLevel(int32_t score, double delayMs);
    void failLevel(const GameEndReason& why, double delayMs);
    void recordLoss();
    void showMenuNotEnough(double delayMs, const std::string& reason);
    void onBuyMovesResult(const GameEvent& event);
    void butMovesNotFinishGame(bool isBuy);
    void onOutOfCombinationsBoosterActivated();
    void onShowPreloader();
    void removeIngameWindow();
    void noLevelData();
    std::string bannerText(int32_t score) const;
    void fillRecord(int32_t stars);
    DialogData::Callback teardownCallback();

    int32_t location_;
    int32_t level_;
    nlohmann::json levelData_;
    std::shared_ptr<LevelInfo> levelInfo_;
    DialogDataPtr record_;
    double loadInGameTime_ = 0;
    bool tornDown_ = false;
    bool playing_ = false;
    bool outOfMovesPending_ = false;
    vexel::Subscription gameEnd_;
    vexel::Subscription rescued_;
    vexel::Subscription buyMoves_;
    vexel::Subscription addPoints_;
    vexel::Subscription calcSize_;
    /// The life of the curtain's removals that "calcsize" schedules: until the teardown.
    std::shared_ptr<bool> curtainCalls_;
    vexel::Subscription showPreloader_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    static inline int live_ = 0;
};

}  // namespace nestora
