#pragma once
// The pet's behaviour on the nursery's scene, frame by frame.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/events/GameEventDispatcher.h"
#include "game/utils/FunctionHandle.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"

namespace vexel {
class DisplayNode;
class TouchEvent;
}  // namespace vexel

namespace nestora {

class TamagotchiModel;

/// The state machine behind the pet on the nursery's scene: it stands, walks to random spots,
/// dances, notices a touch and runs after it, runs to the foods and toys put down and uses them,
/// and walks home to sleep after a while awake. It writes only to the model (state, position,
/// look direction, and the needs when an item is used); its timers run on the game's clock and
/// its random draws come from the cosmetic stream.
class PetController : public GameEventDispatcher {
public:
    static constexpr double WALK_STEP = 3;
    static constexpr double WALK_RUN = 10;
    static constexpr int32_t DANCING_DURATION = 5;
    static constexpr double CURSORCHASE_AREA_MIN = 50;
    static constexpr double CURSORCHASE_AREA_MAX = 230;
    static constexpr int32_t CURSORCHASE_REST = 30;
    static constexpr int32_t CURSCHASE_DURATION = 60;
    static constexpr int32_t CURSOR_AWAY_WAIT = 3;
    static constexpr int32_t CURSOR_PRE_RUN_WAIT = 2;
    static constexpr int32_t TIME_WITHOUT_SLEEP = 300;
    static constexpr int32_t SLEEPING_DURATION = 60;
    static constexpr int32_t WAIT_TO_WALK_MIN = 10;
    static constexpr int32_t WAIT_TO_WALK_MAX = 45;

    using Item = std::shared_ptr<vexel::DisplayNode>;

    /// Drives the model (with none, an empty model of its own) within the stage's bounds.
    explicit PetController(std::shared_ptr<TamagotchiModel> model = nullptr);
    ~PetController() override;

    const vexel::Rect& petBounds() const { return petBounds_; }
    /// Also the model's bounds.
    void setPetBounds(const vexel::Rect& bounds);
    const std::shared_ptr<vexel::DisplayNode>& petScene() const { return petScene_; }
    /// Watches the touches of that container (none: of no container).
    void setPetScene(const std::shared_ptr<vexel::DisplayNode>& scene);
    const std::shared_ptr<TamagotchiModel>& petModel() const { return model_; }
    bool active = true;
    /// Where a walk goes; the nursery rescales it on a resize.
    std::optional<vexel::Point> ptDestanation;

    /// The pet at the centre of the bounds.
    void initPetPosition();
    /// The point clamped into the bounds, edges included.
    vexel::Point correctInBoundsPoint(vexel::Point point) const;
    /// One frame of behaviour.
    void step();
    /// Queues a food or toy for the pet; anything else is ignored. Always false.
    bool trowItemForPet(const Item& item);
    /// The pet eats the food or plays with the toy: the need rises, one booster is taken
    /// locally and the pet command goes to the server. False for anything else.
    bool useItem(const Item& item);
    /// Takes a display object off its parent and disposes of it.
    void removeItemFromScene(const Item& item);
    /// The state a pet takes when what it did has ended: home to sleep after 300 s awake,
    /// else its idle state.
    std::string getActualIdleState();
    /// Stops the frames and the touch and item listeners and lets go of the model.
    void destroy();

    // Named timers on the game's clock: a deadline in whole milliseconds, 0 when not set.
    void randomTimeSet(const std::string& name, int32_t minSeconds, int32_t maxSeconds);
    /// Resets one timer, or every timer without a name.
    void randomTimeReset(const std::optional<std::string>& name = std::nullopt);
    bool randomTimeIsSet(const std::string& name) const;
    bool randomTimeIsCompete(const std::string& name) const;

    const std::optional<vexel::Point>& touchPoint() const { return touchPoint_; }
    const std::optional<vexel::Point>& chasePoint() const { return chasePoint_; }
    const Item& currentItem() const { return currentItem_; }
    std::size_t queuedItems() const { return itemQueue_.size(); }

private:
    bool dispatchThrough(GameEvent& event) override { return deliver(event); }
    void onSceneTouch(const vexel::TouchEvent& event);
    void stepIdle();
    void stepWalking();
    void stepDancing();
    void stepPreFollow();
    void stepFollow();
    void stepGetItem();
    void stepGoToSleep();
    void stepSleep();
    void startWalkToRandomSpot();
    bool takeQueuedItem();
    vexel::Point randomSpot();
    double distanceTo(const vexel::Point& target) const;
    bool chaseDistance(const std::optional<vexel::Point>& target) const;
    void lookTowards(const vexel::Point& target);
    void moveTowards(const vexel::Point& target, double speed, bool clampIntoBounds = false);
    bool arrivedAt(const vexel::Point& target) const;

    std::shared_ptr<TamagotchiModel> model_;
    vexel::Rect petBounds_;
    std::shared_ptr<vexel::DisplayNode> petScene_;
    vexel::Subscription sceneTouches_;
    vexel::Subscription itemAdded_;
    FunctionHandle frame_;
    std::map<std::string, int64_t> timers_;
    std::optional<vexel::Point> touchPoint_;
    std::optional<vexel::Point> chasePoint_;
    std::deque<Item> itemQueue_;
    Item currentItem_;
};

}  // namespace nestora
