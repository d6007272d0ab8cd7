#pragma once
// The running level's playing field.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace nestora {

class Block;
class FieldMovementLogic;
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

    // What the move, the refill and the level end add (they do nothing yet).
    void touchHandler(const std::shared_ptr<Block>& block);
    void doActionEveryStep() {}
    void fillEmptyCells() {}
    void setNestlingTremor() {}
    void addAnimals() {}
    bool isFieldHaveActiveBombs() const;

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
    /// per-step action, no queued one-shot call, no removal or loss clip playing.
    bool isSettled() const;

    static void resetForTests();

    /// The physics field and the frog figure's holder of golden levels, else null.
    std::unique_ptr<KinetPhysicsField> kinetField;
    std::shared_ptr<vexel::DisplayGroup> specJaba;

private:
    struct PassKey {};

public:
    explicit Field(PassKey);

private:
    void createGameField();
    void attachTouch(const std::shared_ptr<Block>& block);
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
};

}  // namespace nestora
