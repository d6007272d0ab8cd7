#pragma once
// One game of a level played headless on the game's own field, on the virtual clock.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/events/Subscription.h"

namespace vexel {
class Stage;
class DisplayGroup;
}  // namespace vexel

namespace nestora {
class Field;
class LevelInfo;
}  // namespace nestora

namespace nestora::levelcheck {

/// A cell of the field's visible 9 x 9 window, 0, 0 top left (what `tap-cell` takes).
struct CellTap {
    int32_t col = 0;
    int32_t row = 0;
};

/// One move the field offers now: the tapped cell, the group it removes and its points.
struct MoveOption {
    int32_t cell = 0;
    CellTap tap;
    std::vector<int32_t> group;  // cells removed, sorted
    int32_t points = 0;          // as the level screen would score the group
    int32_t nestlingsAbove = 0;  // nestlings and eggs the removal lets fall
    int32_t frogWay = 0;         // on a golden level: removed cells in the frog's way down
};

/// How one game ended.
struct GameResult {
    bool won = false;
    int32_t score = 0;
    int32_t stars = 0;
    int32_t moves = 0;
    double percent = 0;  // cleared share of a percent goal
    std::string end;     // the field's end reason, or why the game could not go on
    std::vector<CellTap> taps;
    int32_t saved = 0;     // nestlings saved, on a nestling goal
    bool goalMet = false;  // the level's goal reached at the end, whatever the score
};

/// Builds the level's rule object and field from a record, as a level start does (the stone
/// palette, the gameplay stream reseeded for the level's number from `seed`), under a stage
/// of its own, and plays taps through the field's touch handler, each followed by frames
/// until the field has settled. The field's "looseGameEnd" ends the game; the win is the
/// rule object's own test. One game exists at a time (the field is the program's one field).
class LevelGame {
public:
    /// Moves a game may take before it is called stuck (pink and green have no move limit).
    static constexpr int32_t MAX_MOVES = 400;
    /// Golden taps in a row that only recolour a stone before the game is called stuck.
    static constexpr int32_t MAX_IDLE_TAPS = 30;
    /// Frames one move may take to settle (60 s of game time).
    static constexpr int32_t MAX_SETTLE_FRAMES = 1800;

    /// The difficulty levels are checked at (the chance in percent that a new stone takes a
    /// colour none of its neighbours has): the floor the automatic difficulty keeps, so a
    /// player with a lower value finds the level easier, never harder.
    static constexpr int32_t CHECKED_SMART = 50;

    /// Throws std::runtime_error when the game cannot make a rule object of the record.
    /// `smart` is the difficulty in force (the chance a new stone's colour is unlike its
    /// neighbours'), as the level start sets it.
    LevelGame(const nlohmann::json& record, uint64_t seed, int32_t smart);
    ~LevelGame();
    LevelGame(const LevelGame&) = delete;
    LevelGame& operator=(const LevelGame&) = delete;

    /// The moves of the visible window, one per group, in cell order.
    std::vector<MoveOption> options() const;
    /// Taps the option's cell and runs frames until the field settles or the game ends.
    void play(const MoveOption& option);
    bool over() const { return !end_.empty(); }
    GameResult result() const;
    Field& field() const { return *field_; }
    LevelInfo& level() const { return *level_; }

private:
    std::vector<MoveOption> groupOptions() const;
    std::vector<MoveOption> goldenOptions() const;
    void runUntilSettled();
    void settle();
    void frame();
    void finish(const std::string& reason, bool checkWin);
    bool goalReached() const;

    std::shared_ptr<vexel::Stage> stage_;
    std::shared_ptr<vexel::DisplayGroup> holder_;
    std::shared_ptr<LevelInfo> level_;
    std::shared_ptr<Field> field_;
    std::vector<vexel::Subscription> listeners_;
    vexel::Subscription frameHandler_;
    std::vector<CellTap> taps_;
    std::string end_;
    bool won_ = false;
    bool goalMet_ = false;
    int32_t moves_ = 0;
    int32_t idleTaps_ = 0;
};

}  // namespace nestora::levelcheck
