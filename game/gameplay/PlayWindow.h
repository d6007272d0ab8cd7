#pragma once
// Placeholder of the level object (the level screen itself is not built yet).

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/gui/utils/DialogData.h"
#include "vexel/display/DisplayGroup.h"

namespace nestora {

class LevelInfo;

/// The level object of one played level. Placeholder: it builds the level's rule object from
/// the level data and draws nothing; `finishLevel` ends the level on command the way the level
/// screen does (one record for the level, the result banner, the teardown through the one-shot
/// frame queue that ends in the dialog manager's `onPlayWindowDestroyed`).
class PlayWindow : public vexel::DisplayGroup {
public:
    PlayWindow(int32_t location, int32_t level, nlohmann::json levelData = nullptr);
    ~PlayWindow() override;

    /// Builds the level: the rule object from the given level data, else from the stored one.
    void create();
    /// Ends the level: fills the record and opens the result banner with it ("LEVEL_CLEARED"
    /// in green for a win, "LEVEL_FAILED" in red for a loss).
    void finishLevel(bool won, int32_t score, int32_t stars);
    /// Tears the level down on the next frame, then reports to the dialog manager.
    void destroyLevel();
    void rotateScreen() {}

    int32_t location() const { return location_; }
    int32_t level() const { return level_; }
    const std::shared_ptr<LevelInfo>& levelInfo() const { return levelInfo_; }
    const DialogDataPtr& record() const { return record_; }
    bool tornDown() const { return tornDown_; }

    /// Level objects alive now (a test sees the teardown leave nothing behind).
    static int liveCount() { return live_; }

private:
    int32_t location_;
    int32_t level_;
    nlohmann::json levelData_;
    std::shared_ptr<LevelInfo> levelInfo_;
    DialogDataPtr record_;
    bool tornDown_ = false;
    static inline int live_ = 0;
};

}  // namespace nestora
