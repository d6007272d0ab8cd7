/*
 * Collects charge from removed blocks and flies stars into the cloud. Each points event adds
 * stars, turns the block count into percent and passes the sum to setPercent, which announces it
 * and at 100 stops listening until activate is called again. tick advances the stars on their own,
 * so those in flight keep going after the charging has stopped.
 */
#include "game/gui/dialogs/elements/tucha/TuchaFunuy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/events/EngineEvents.h"
#include "game/events/VexelGlobalEventDispatcher.h"
#include "game/figures/JsonValue.h"
#include "game/figures/User.h"
#include "game/gui/dialogs/ExactLayout.h"
#include "game/gui/dialogs/elements/tucha/StarTuchaFood.h"
#include "game/mobile/Config.h"
#include "game/tamagotchi/TamagotchiModel.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/GameRandom.h"
#include "vexel/display/FrameClip.h"

namespace nestora {

namespace {
// Percent by the number of blocks of one removal; 14 or more fill the cloud at once.
constexpr std::array<int32_t, 15> CHARGE = {0, 0, 2, 4, 7, 11, 16, 25, 33, 45, 60, 70, 80, 90, 100};
// Percent per rainbow frame: a charge of 37 shows frame 7.
constexpr int32_t RAINBOW_STEP = 5;

// The abilities are invalidated first so that the factor is not read from an earlier state.
// Without a user, or with a negative or non-finite factor, the charge stays unscaled.
double petFactor() {
    if (!Config::iam) return 1;
    auto& pet = Config::iam->tamagotchiModel();
    pet.invalidateAbilities();
    const double factor = pet.abilityTuchaFactor();
    return std::isfinite(factor) && factor >= 0 ? factor : 1;
}
}  // namespace

// Counts beyond the table use its last entry: 5 blocks give 11, 20 blocks give 100, and a single
// block gives 0.
int32_t TuchaFunuy::chargeFor(int64_t blocksCount) {
    if (blocksCount <= 0) return 0;
    const auto index = static_cast<size_t>(std::min<int64_t>(blocksCount, CHARGE.size() - 1));
    return CHARGE[index];
}

TuchaFunuy::TuchaFunuy() : ElementIngame(KEY, exactLayout(KEY), true, true) {
    setName("TuchaFunuy");
    auto& bus = VexelGlobalEventDispatcher::instance();
    resized_ = bus.addEventListener(EngineEvents::STAGE_RESIZED, [this](const GameEvent&) { resize(); });
    activate();
}

TuchaFunuy::~TuchaFunuy() = default;

void TuchaFunuy::activate() {
    // The live subscription is itself the on/off state, so this check keeps one removal from being
    // counted twice.
    if (points_.active() || isDestroyed()) return;
    points_ = VexelGlobalEventDispatcher::instance().addEventListener(
        EngineEvents::ADD_POINTS_TO_USER, [this](const GameEvent& e) { onPoints(e); });
}

void TuchaFunuy::deactivate() {
    points_.reset();
}

void TuchaFunuy::onPoints(const GameEvent& event) {
    const nlohmann::json& data = *event.data.data;
    if (!data.is_object() || !data.contains("blocks") || !data["blocks"].is_array()) return;
    // Listeners of the events sent by setPercent may drop the last outside reference to this
    // cloud; the pin keeps it alive until the end of the method.
    auto pin = shared_from_this();
    addStars(data["blocks"]);
    const double count = data.contains("blocksCount") ? JsonValue::toNumber(data["blocksCount"], 0) : 0;
    // Clamped before the cast, because converting a double that does not fit the integer type is
    // undefined.
    const int64_t blocks = std::isfinite(count) ? static_cast<int64_t>(std::clamp(count, 0.0, 1e6)) : 0;
    const double charge = chargeFor(blocks) * petFactor();
    // The fraction is dropped: 11 percent with a factor of 1.5 is 16.5 and adds 16.
    const auto added = static_cast<int32_t>(std::clamp(std::trunc(charge), 0.0, 1e6));
    setPercent(_percent + added);
    showRainbow();
}

void TuchaFunuy::setPercent(int32_t value) {
    _percent = value;
    auto& bus = VexelGlobalEventDispatcher::instance();
    // The sum is announced as it is, even above 100: a charge of 95 plus 11 sends 106. The fall
    // back to 0 below sends no such event.
    bus.dispatchEventWith(EngineEvents::SET_PRACENT, false, nlohmann::json{{"text", value}});
    if (value < 100) return;
    // Turning off and clearing come before the announcement, so a listener that calls activate in
    // response starts from 0 and is not switched off again.
    deactivate();
    _percent = 0;
    bus.dispatchEventWith(EngineEvents::SHOW_ANGRY_CLOUD);
}

void TuchaFunuy::showRainbow() {
    // The rainbow part may not be built yet; onNewElementAdded then shows the charge gathered so
    // far.
    if (!_rainbow || _rainbow->numFrames() == 0) return;
    _rainbow->setCurrentFrame(std::clamp(_percent / RAINBOW_STEP, 0, _rainbow->numFrames() - 1));
}

void TuchaFunuy::addStars(const nlohmann::json& blocks) {
    if (isDestroyed()) return;
    // The stars fly to the cloud's own position; without it on a stage there is nowhere to go.
    for (const auto& block : blocks) {
        // A block without usable coordinates gets no star but still counts, since the charge is
        // taken from blocksCount.
        if (!block.is_object() || !block.contains("stageCoordinates")) continue;
        const auto& at = block["stageCoordinates"];
        if (!at.is_object()) continue;
        const double x = JsonValue::toNumber(at.value("x", nlohmann::json()), NAN);
        const double y = JsonValue::toNumber(at.value("y", nlohmann::json()), NAN);
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        const int stars = GameRandom::cosmetic().unit() < 0.5 ? 1 : 2;
        for (int i = 0; i < stars; ++i)
            _movingStarsFood.push_back(std::make_unique<StarTuchaFood>(*this, vexel::Point{x, y}));
    }
}

void TuchaFunuy::tick() {
    // The base tick can end in the destruction of this element, so it is held here and checked
    // again before the stars are moved.
    auto pin = shared_from_this();
    ElementIngame::tick();
    if (isDestroyed()) return;
    moveStars();
}

void TuchaFunuy::moveStars() {
    std::vector<size_t> arrived;
    for (size_t i = 0; i < _movingStarsFood.size(); ++i)
        if (!_movingStarsFood[i]->move()) arrived.push_back(i);
    // Erased from the back so that the remaining indexes stay right: with 1 and 3 arrived,
    // removing 1 first would shift star 3 to place 2.
    for (auto it = arrived.rbegin(); it != arrived.rend(); ++it) {
        _movingStarsFood[*it]->destroy();
        _movingStarsFood.erase(_movingStarsFood.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

// The star effect is left out of the cloud's own layout, and the second effect is dropped on
// low-end devices.
bool TuchaFunuy::elementIsEnabledToAdd(const std::string& partName) {
    if (partName == BUBBLE_FX15) return false;
    if (partName == BUBBLE_FX2) return !DeviceInfo::instance().isLowDevice();
    return true;
}

void TuchaFunuy::onNewElementAdded(const std::string& partName) {
    if (partName != TUCHA_RAINBOW) return;
    auto holder = part(partName);
    auto object = holder ? holder->object() : nullptr;
    auto clip = std::dynamic_pointer_cast<vexel::FrameClip>(object);
    // The clip is either the part's object itself or the first child of a group.
    if (!clip)
        if (auto group = std::dynamic_pointer_cast<vexel::DisplayGroup>(object);
            group && group->numChildren() > 0)
            clip = std::dynamic_pointer_cast<vexel::FrameClip>(group->getChildAt(0));
    if (!clip) return;
    _rainbow = clip;
    // Paused because the frame stands for the charge and must not run on by itself.
    _rainbow->pause();
    showRainbow();
}

void TuchaFunuy::destroyStars() {
    for (auto& star : _movingStarsFood) star->destroy();
    _movingStarsFood.clear();
}

void TuchaFunuy::destructor() {
    // Nothing is released unless removal was asked for through isMustRemove; a second call also
    // ends here.
    if (!isMustRemove || isDestroyed()) return;
    resized_.reset();
    points_.reset();
    destroyStars();
    _rainbow.reset();
    ElementIngame::destructor();
}

}  // namespace nestora
