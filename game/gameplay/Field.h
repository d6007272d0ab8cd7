#pragma once
// The running level's playing field.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/gameplay/data/DeleteObject.h"
#include "vexel/animation/DelayedCall.h"
#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"
#include "vexel/runtime/Timer.h"

namespace vexel {
class Event;
}

namespace nestora {

class GameEvent;
class Block;
class FieldMovementLogic;
class LilBird;
class KinetPhysicsField;
class LevelInfo;

/// One object per level in play: the cell vector (row-major, 9 columns, null = empty), the
/// visible 9 x 9 window into it, the container the blocks are drawn in, its upward scroll,
/// the add-row clock of yellow levels and the start, stop and teardown of the move
/// machinery. Whoever starts a level makes it (`create`); `instance` never does, and gives
/// none between levels.
class Field : public vexel::DisplayGroup {
public:
    static inline const std::string LOST = "lost";
    static inline const std::string NESTLING_SAVE = "nestling_save";
    static inline const std::string SINGLETON_ERROR =
        "Вы не можете создавать экземпляры класса при помощи конструктора. Для доступа к экземпляру "
        "используйте "
        "Singleton.instance.";

    /// The running field, or null.
    static std::shared_ptr<Field> instance();
    /// A fresh field for a level; a field left from an earlier level is destroyed first.
    static std::shared_ptr<Field> create();
    ~Field() override;

    void init(std::shared_ptr<LevelInfo> levelInfo);
    void start();
    void stop();
    void fieldPlayMove();
    void fieldStopMove();
    void destroy();

    // The window and the drawing.
    void drawField(bool all = false);
    void addBlocksFromPosition(int32_t index, int32_t count = 9);
    void removeBlocksFromPosition(int32_t index);
    void sortBlocks();
    int32_t calcRowScroll() const;
    void stopAndMoveField();
    /// Queues a scroll of the container up by `rows` (played last in, first out).
    void moveFieldAnimation(int32_t rows);
    bool isBlockVisible(int32_t index) const;
    static bool isAnotherLeftRow(int32_t index) { return (index + 1) % 9 == 0 && index > 0; }
    static bool isAnotherRightRow(int32_t index) { return index % 9 == 0 && index > 0; }

    // The player's move (FieldMove.cpp).
    using DeleteList = std::optional<std::vector<DeleteObject>>;
    /// Gives the block the field's touch listener (once).
    void attachTouch(const std::shared_ptr<Block>& block);
    /// The touch listener of every block on the field.
    void touchHandler(const std::shared_ptr<Block>& block, vexel::Event& event);
    /// The group a touch on the block removes, the block last of its own group; none is a miss.
    DeleteList getListForRemove(const std::shared_ptr<Block>& block);
    /// Adds what the chain-reacting blocks among `entries` (all of `list` when null) remove, depth first.
    std::vector<DeleteObject>& findAllBlocksToDelete(std::vector<DeleteObject>& list,
                                                     const std::vector<DeleteObject>* entries = nullptr);
    /// First entry of each cell, without cells whose block slides left now.
    std::vector<DeleteObject> createUniqList(const std::vector<DeleteObject>& list) const;
    /// Destroys the listed blocks, reports "addPoints" and, with movement, settles the field.
    void removeStones(DeleteList list, const std::string& deleter = "", bool unused = true,
                      bool withMovement = true, int32_t unusedIndex = -1,
                      const std::shared_ptr<Block>& deletingBlock = nullptr);
    /// The per-step action: at most one stone turns into mould per move.
    void doActionEveryStep();
    void setScoreText(double x, double y, int32_t points, const std::string& colour);
    void missClick(const std::shared_ptr<Block>& block);

    // Settling, refill and rising rows (FieldSettle.cpp).
    void applyMovement();
    void fillEmptyCells();
    void addAnimals();
    void setNestlingTremor();
    int32_t numNestlingsOnField() const;
    /// On a touch that ends: the add-row clock from 0, a row, the clock running.
    void addRowManual(vexel::Event& event);
    void addRow();
    /// Drops the window's top row as lost (stopped by a key animation in its column).
    void move();
    void moveField(bool lost = true);
    int32_t lostNestlings() const { return lostNestlings_; }
    int32_t lostBlocks() const { return lostBlocks_; }

    // Dead-field and game-end checks (FieldEndChecks.cpp).
    bool hasCombinations(int32_t from = -1, int32_t to = -1, const std::string& typeFilter = "");
    bool checkGameEnd();
    bool fieldHaveAnyBlocks() const;
    bool fieldHaveStoneBlocks() const;
    bool fieldHaveOnlyNestling() const;
    /// Window row r, counted from 1 at the top, holds a chain.
    bool isRowHaveChains(int32_t r) const;
    bool shouldAddBlocks() const;
    bool isRowEmpty(int32_t r) const;
    bool isUpAvailable() const;
    bool isPetsOnBottom() const;
    bool fieldHaveBlocksForCloud() const;
    bool hasEmptyCells() const;
    bool normalCountBlockInField() const;
    bool isFieldHaveActiveBombs() const;
    size_t pendingAutoRemovals() const { return autoRemovals_.size(); }

    // Services for the tutorial, boosters and pets (FieldServices.cpp).
    std::optional<std::vector<int32_t>> returnBlockPos(const std::string& type,
                                                       const std::optional<std::vector<std::string>>& colours,
                                                       int32_t groupSize, int32_t count,
                                                       bool toTheEnd = false);
    std::optional<std::vector<std::shared_ptr<Block>>> getMaskBlockForTutorial(
        const std::string& type, const std::optional<std::vector<std::string>>& colours, int32_t groupSize,
        int32_t count);
    std::vector<std::shared_ptr<Block>> rowMaskBlockForTutorial(int32_t n, bool byRow);
    std::vector<std::shared_ptr<Block>> fullFieldMaskForTutorial();
    std::vector<std::shared_ptr<Block>> blockByIndex(int32_t i);
    const std::shared_ptr<Block>& activeBlock() const { return activeBlock_; }
    void continueOutCombinations();
    bool validShuffelIndex(int32_t i) const;
    /// One record per shuffle candidate of the window ({nomber, contenerIndex, X, Y, index} and
    /// the block), in a random order.
    std::vector<std::pair<nlohmann::json, std::shared_ptr<Block>>> getRandomBlocks();
    const std::shared_ptr<Block>& savedPaint() const { return savedPaint_; }
    void setSavedPaint(std::shared_ptr<Block> paint) { savedPaint_ = std::move(paint); }
    std::vector<std::shared_ptr<Block>>& blocksToPaint() { return blocksToPaint_; }
    void setBlocksToPaint(std::vector<std::shared_ptr<Block>> list) { blocksToPaint_ = std::move(list); }
    void updateCursorBlock();
    const std::string& curCursorBlockColor() const { return curCursorBlockColor_; }
    std::shared_ptr<Block> getAnyBlock() const;
    void changeDebugId();
    const std::shared_ptr<LilBird>& savedBird() const { return savedBird_; }
    vexel::Point lastMousePoint;

    // Accessors.
    std::vector<std::shared_ptr<Block>>& aGameField() { return aGameField_; }
    void setAGameField(std::vector<std::shared_ptr<Block>> cells);
    /// The block of a cell, or null (outside the vector too).
    std::shared_ptr<Block> blockAt(int32_t index) const;
    int32_t currentBeginRow() const { return currentBeginRow_; }
    void setCurrentBeginRow(int32_t row);
    int32_t begin() const { return begin_; }
    void setBegin(int32_t b) { begin_ = b; }
    int32_t end() const { return end_; }
    bool pause() const { return pause_; }
    void setPause(bool p) { pause_ = p; }
    bool stopped() const { return stop_; }
    const std::shared_ptr<vexel::DisplayGroup>& container() const { return container_; }
    void setContainer(std::shared_ptr<vexel::DisplayGroup> c) { container_ = std::move(c); }
    const std::shared_ptr<LevelInfo>& levelInfo() const { return levelInfo_; }
    void setLevelInfo(std::shared_ptr<LevelInfo> l) { levelInfo_ = std::move(l); }
    vexel::Timer* timer() const { return timer_.get(); }
    const std::shared_ptr<FieldMovementLogic>& movementLogic() const { return movementLogic_; }
    bool isPlayFieldUpAnimation() const { return isPlayFieldUpAnimation_; }
    size_t queuedScrolls() const { return freeAnimations_.size(); }
    std::vector<int32_t>& waitingAnimalsToAdd() { return waitingAnimalsToAdd_; }
    bool needDoAction() const { return needDoAction_; }
    void setNeedDoAction(bool v) { needDoAction_ = v; }
    bool isYellowLevel() const;
    /// Nothing moves or waits: both movers empty, no scroll running or queued, no owed
    /// per-step action, no queued one-shot call, no removal, loss or glass-break clip playing,
    /// no key play under way, no saved nestling still running off (the level's end waits for it).
    bool isSettled() const;

    static void resetForTests();

    /// The physics field and the frog figure's holder of golden levels, else null.
    std::shared_ptr<KinetPhysicsField> kinetField;
    std::shared_ptr<vexel::DisplayGroup> specJaba;

private:
    struct PassKey {};

public:
    explicit Field(PassKey);

private:
    // The move.
    void moveOnBlock(const std::shared_ptr<Block>& block);
    void goldenMove(const std::shared_ptr<Block>& stone);
    void endPaintDrag();
    void keyMove(const std::shared_ptr<Block>& key, const std::vector<DeleteObject>& group);
    void onKeyAnimationEnd();
    void queueStep();
    void breakNets();
    void onBecameChestnut(const GameEvent& event);
    void onAddPointsToUser(const GameEvent& event);
    void onEggEndRun(const GameEvent& event);
    // Settling.
    void onAddRowTick();
    void afterScroll();
    void settleAfterScroll();
    void dropTopRowOfDeadField();
    std::shared_ptr<Block> newRefillBlock(int32_t cell);
    // End checks.
    /// The automatic removal of a won green or pink level's last special blocks, a second later.
    void scheduleAutoRemoval(const std::shared_ptr<Block>& block, int32_t from, int32_t to);
    void autoRemove(const std::shared_ptr<Block>& block);
    bool isActivatingMove(const Block& b, bool keysToo) const;
    // Services.
    std::pair<int32_t, int32_t> extendedWindow() const;
    void onReturnLostPetRequest(const GameEvent& event);
    void onPetTouch(vexel::Event& event);
    void placePet(int32_t index);
    void endPetPlacement();
    void onCanceledBooster();

    void createGameField();
    void nextScrollStep();
    void listenToBus();
    static std::shared_ptr<Field>& slot();
    static void installFieldHelpers();

    std::vector<std::shared_ptr<Block>> aGameField_;
    int32_t begin_ = 0;
    std::vector<std::shared_ptr<Block>> blocksToPaint_;
    std::shared_ptr<vexel::DisplayGroup> container_;
    int32_t currentBeginRow_ = 0;
    int32_t end_ = 0;
    std::vector<int32_t> freeAnimations_;
    bool isPlayFieldUpAnimation_ = false;
    int32_t lastNestlingsNumOnField_ = 0;
    std::shared_ptr<LevelInfo> levelInfo_;
    std::shared_ptr<FieldMovementLogic> movementLogic_;
    bool needDoAction_ = false;
    bool pause_ = true;
    std::vector<int32_t> removedList_;
    bool stop_ = true;
    std::unique_ptr<vexel::Timer> timer_;
    vexel::Subscription timerTick_;
    std::vector<int32_t> waitingAnimalsToAdd_;
    std::vector<vexel::Subscription> busListeners_;
    bool destroyed_ = false;

    std::shared_ptr<Block> activeBlock_;
    std::shared_ptr<Block> savedPaint_;
    std::shared_ptr<LilBird> savedBird_;
    std::shared_ptr<Block> blockKey_;
    bool isChestnutKilledInThisStep_ = false;
    std::string whoDeleting_;
    std::string curCursorBlockColor_;
    int32_t lostNestlings_ = 0;
    int32_t lostBlocks_ = 0;
    vexel::Subscription keyFinished_, becameChestnut_, goldenRecoloured_, blockLostContinue_, petResponse_,
        petStageTouch_;
    std::vector<std::shared_ptr<vexel::DelayedCall>> autoRemovals_;
};

}  // namespace nestora
