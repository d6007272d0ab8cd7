#pragma once
// The booster the player uses during a level: arming, aiming, effects, payment and the undo.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/geom/Geometry.h"

namespace vexel {
class DisplayGroup;
class DisplayNode;
class Event;
class Tween;
}  // namespace vexel

namespace nestora {

class Block;
class BlockAnimated;
class BoosterAnimation;
class MenuYesNo;

/// Static controller of one level's booster, between `init` and `destroy` (both called by the
/// field). A booster is armed while its confirmation panel (`activeBooster`) exists: touches
/// on the field then aim it (a cursor that follows the finger and snaps to the nearest cell
/// the booster can act on), the panel's apply button applies it, and its effect clip changes
/// the field at its cues and pays for the use. Before every tap move and every booster the
/// whole field and the level record are saved, so the step cancel can put them back.
class BoosterManager final {
public:
    BoosterManager() = delete;

    /// One saved state of the field and its level record, for the step cancel.
    struct Snapshot {
        std::vector<nlohmann::json> gameField;  // per cell: null or the block's record
        int32_t currentBeginRow = 0;
        nlohmann::json levelInfo;
        double containerY = 0;
    };

    /// The glide speed of the cursor's snap, in stage pixels per second, and its shortest time.
    static constexpr double CURSOR_SPEED = 1000;
    static constexpr double MIN_GLIDE_SECONDS = 0.01;
    static constexpr double HIGHLIGHT_DELAY_MS = 500;

    // Level lifecycle.
    static void init();
    static void destroy();

    // Arming.
    static void onBoosterTouch(const std::string& type);
    static void buyBoosterInShop(const std::string& type, const std::string& reason);
    static std::optional<std::string> savedBooster();
    static void setSavedBooster(const std::optional<std::string>& type);
    static const std::shared_ptr<MenuYesNo>& activeBooster();
    static void setActiveBooster(const std::shared_ptr<MenuYesNo>& panel);
    static bool hasActiveBooster() { return static_cast<bool>(activeBooster()); }
    static std::shared_ptr<BoosterAnimation> currentAnimationPlaying();
    static int32_t selectedBlockIndex();
    static void setSelectedBlockIndex(int32_t index);
    /// The panel's callback: "init" (with the panel), "hide" and "apply".
    static void onActiveBoosterCallback(const std::string& action,
                                        const std::shared_ptr<MenuYesNo>& panel = nullptr);
    /// Every touch while a booster is armed (on a block, or on the cloud hit area).
    static void secondTouchHandler(vexel::Event& event);
    /// Arms the free cloud at a dead field; the point is the browser's last pointer position.
    static void launchAutoRocket(std::optional<vexel::Point> point);
    static void freeTutorialBooster(const std::string& type);
    static void freeBooster();
    static void selectBlockForBooster(const vexel::DisplayNode& object);
    static void useTutorialBooster(const std::shared_ptr<Block>& block);
    static void delAnimationBooster();
    static void fieldCoordYChanged(double offset);
    static void animationVisible(bool visible);
    static void readyBoosterSound(const std::string& type);
    /// The snap of the cursor to the nearest valid cell; `time` -1 moves at once, else glides.
    static void moveBoosterCursorToNearestBlock(double time = -1, bool useX = true, bool useY = true,
                                                double x0 = 0, double y0 = 0);

    // Tests of the armed booster and the targets.
    static bool useCurrentFieldStoneEffect();
    static bool isActiveBoosterIsCloud();
    /// The cells the armed booster may be aimed at, ascending.
    static std::vector<int32_t> validCells();
    /// Per window row of the column: its block when occupied and open to "petard", else null.
    static std::vector<std::shared_ptr<Block>> getRowsNumbersOfNonEmptyBlocks(int32_t column);
    /// A cloud's column: with the strengthening amulet never the last one.
    static int32_t cloudColumn(int32_t column);
    /// The aiming rectangle on the stage (the field window); empty without a level screen.
    static vexel::Rect aimingRect();
    static double cloudCursorY();
    /// The cloud hit area (null unless a cloud is armed).
    static std::shared_ptr<vexel::DisplayGroup> cloudHitArea();
    static std::shared_ptr<BlockAnimated> targetBounce();
    /// The object the finger moves: the effect controller while it is not finishing, else the
    /// panel's cursor container; x and y of it, in stage coordinates.
    static vexel::Point cursorPosition();
    static bool cursorGliding();
    /// The glide's time in seconds from one stage point to another.
    static double glideSeconds(vexel::Point from, vexel::Point to);

    // Availability and texts.
    static bool isBoosterAvailable(const std::string& type);
    static bool isBoosterAvailableInUserLevel(const std::string& type);
    static bool isBoosterValidWinWheel(const std::string&) { return false; }
    static bool isUserHavBooster() { return false; }
    static std::string langBoosterName(const std::string& type);
    static std::string langBoosterDesc(const std::string& type);
    static std::vector<nlohmann::json> sortBoosterByLevel(const std::vector<std::string>& types);
    static std::optional<std::string> getRandomLevelActiveBosterName();
    static int32_t getNomberFrame(const std::string& type);
    static std::optional<vexel::Point> stageCoord(vexel::Point point, const vexel::DisplayNode* source,
                                                  const vexel::DisplayNode* target = nullptr);
    static std::optional<vexel::Point> stageCoordXY(double x, double y, const vexel::DisplayNode* source,
                                                    const vexel::DisplayNode* target = nullptr);

    // Effects (BoosterEffects.cpp).
    static void applyBoosterAction(int32_t place = -1);
    static void pick(int32_t cell);
    static void ball(int32_t cell);
    static void nippers(int32_t cell);
    static void key(int32_t cell);

    // Payment and the step cancel (BoosterPayment.cpp).
    static void useBooster(const std::string& type);
    static void copyFieldForStepCancel();
    static void stepCancel(int32_t cell = -1);
    static std::vector<Snapshot>& stepsBack();
    static int32_t lastMoveCount();
    /// Whether a purchase of moves was booked after the newest snapshot.
    static bool movesBoughtSinceSnapshot();

    /// The field plays the key for a tapped key block (the panel then shows nothing).
    static inline bool animationNotBooster = false;
    /// The next arming needs no stock and the next payment is free.
    static inline bool useFreeTutorialBooster = false;

    static void resetForTests();

private:
    struct State;
    static State& state();
    static void openPanel(const std::string& type, bool isSpecBlock);
    static void initPanel(const std::shared_ptr<MenuYesNo>& panel);
    static void hideSavedBooster(bool withPanel = true);
    static void removeHighlight();
    static void scheduleHighlight();
    static void showHighlight();
    static void createCloudHitArea(const vexel::Rect& rect);
    static void removeCloudHitArea();
    static void columnDrag(double stageX, double row);
    static void selectUnderFinger(vexel::Point stagePoint);
    static void moveCursorTo(vexel::Point point);
    static void glideCursorTo(vexel::Point point);
    static void stopGlide();
    static void handToController(int32_t cell, bool withPreview);
    static void onStageResized();
    static void restoreSnapshot(const Snapshot& snapshot);
    static void onMovesBought();
};

}  // namespace nestora
