/*
 * Keeps the pet's needs as a stored value plus a start time and works out the decay on each read,
 * so no timer has to run. A write stores the clamped value and restarts the decay; food and toys
 * write first and then extend the freeze, and amulets only change the rate. Loading turns server
 * seconds into moments of the local clock. Changes of needs, abilities, state, position and look
 * direction are passed to the attached views first and then dispatched as an event on the model.
 */
#include "game/tamagotchi/TamagotchiModel.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "game/figures/JsonValue.h"
#include "game/figures/UserAmuletes.h"
#include "game/figures/UserBoosters.h"
#include "game/net/Connection.h"
#include "game/tamagotchi/IPetAmulet.h"
#include "game/tamagotchi/IPetFood.h"
#include "game/tamagotchi/IPetToy.h"
#include "game/tamagotchi/IPetView.h"
#include "game/tamagotchi/PetAmulet.h"
#include "game/tamagotchi/PetStates.h"
#include "game/tamagotchi/TamagotchiConfig.h"
#include "game/tamagotchi/TamagotchiEvent.h"
#include "game/tamagotchi/items/PetItemBase.h"
#include "game/utils/Log.h"
#include "vexel/runtime/Clock.h"

namespace nestora {

namespace {

constexpr double kMsPerHour = 3'600'000;
// Keeps the rate above zero however many amulets are worn: at 99 percent hunger still falls by
// about 0.04 an hour.
constexpr double kMaxAmuletPercent = 99;

int64_t now() {
    return vexel::clock().nowMs();
}

// A server time in whole seconds (fractions dropped); `fallback` when it is none or no number.
int64_t serverSeconds(const nlohmann::json& record, const char* key, int64_t fallback) {
    const auto it = record.find(key);
    if (it == record.end()) return fallback;
    const double seconds = JsonValue::toNumber(*it, std::nan(""));
    // Beyond about 290 million years either way the milliseconds would leave 64 bits.
    if (!std::isfinite(seconds) || std::abs(seconds) > 9e15) return fallback;
    return static_cast<int64_t>(std::trunc(seconds));
}

// A need of the record; a fresh pet's full value when it is none or no finite number.
double needOf(const nlohmann::json& record, const char* key) {
    const auto it = record.find(key);
    const double value = it == record.end() ? std::nan("") : JsonValue::toNumber(*it, std::nan(""));
    return std::isfinite(value) ? value : TamagotchiModel::MAX_HUNGER;
}

bool isDecimalInteger(const std::string& key) {
    static const std::regex integer("-?(0|[1-9][0-9]*)");
    // Takes "12", "-3" and "0" as ids; "007", "+5" and "-0" do not count as integers and are
    // looked up as booster names.
    return key != "-0" && std::regex_match(key, integer);
}

}  // namespace

// The idle state and full needs come first because `initPet` may return early and leave them
// standing, and because it picks a new idle state only if the pet is already in one.
TamagotchiModel::TamagotchiModel(const nlohmann::json& pets) {
    setState(PetStates::IDLE);
    setHappiness(MAX_HAPPINESS);
    setHunger(MAX_HUNGER);
    initPet(pets);
}

TamagotchiModel::~TamagotchiModel() = default;

void TamagotchiModel::initPet(const nlohmann::json& pets) {
    if (!JsonValue::truthy(pets)) {
        petSpecies.clear();
        petID_ = 0;
        return;
    }
    if (!pets.is_array() || pets.empty()) return;
    const nlohmann::json& r = pets.front();
    if (!r.is_object()) {
        Log::add("[TamagotchiModel] the pet record is no object: " + r.dump());
        return;
    }
    const int64_t fetched = serverSeconds(r, "fetch_data_time", 0);
    petID_ = JsonValue::intAt(r, "pet_id");
    // The species must be set before the two ability lookups below, which use it as their key.
    petSpecies = JsonValue::textAt(r, "pet_species");
    setAbilityTuchaFactor(TamagotchiConfig::getAbilityTuchaFactor(petSpecies));
    setAbilityRegeneration(TamagotchiConfig::getAbilityRegeneration(petSpecies));
    setHappiness(needOf(r, "happiness"));
    setHunger(needOf(r, "hunger"));
    setPetName(Connection::decodeMessage(JsonValue::textAt(r, "name")));

    // Server seconds become moments of the game's clock, before start-up when long ago.
    const int64_t loaded = now();
    const auto local = [&](const char* key, int64_t fallback) {
        // Only the distance between two server times is used, so the server's clock need not agree
        // with the local one. With a fetch time of 1000 and an update time of 400, the result lies
        // 600,000 ms before loading, and a hunger of 50 without freeze or amulet reads about 49.3.
        return loaded - (fetched - serverSeconds(r, key, fallback)) * 1000;
    };
    // These times must be set after `setHunger` and `setHappiness`, which stamp the present moment
    // as the decay's start. A missing update time falls back to the fetch time, so decay starts at
    // loading.
    hunger_.updateTime = static_cast<double>(local("hunger_updTime", fetched));
    hunger_.unfreezeTime = local("hunger_unfreezeTime", 0);
    happiness_.updateTime = static_cast<double>(local("happiness_updTime", fetched));
    happiness_.unfreezeTime = local("happiness_unfreezeTime", 0);

    // A pet that is walking, asleep or otherwise busy keeps its state; only a standing one is
    // switched to match the loaded needs.
    if (PetStates::isIdle(state_)) setState(getActualIdleState());
}

void TamagotchiModel::reinitConfigValues() {
    setAbilityTuchaFactor(TamagotchiConfig::getAbilityTuchaFactor(petSpecies));
    setAbilityRegeneration(TamagotchiConfig::getAbilityRegeneration(petSpecies));
}

// --- amulets ---

void TamagotchiModel::amuletsSet(const nlohmann::json& ownedAmulets) {
    if (petID_ == 0) return;
    amulets_.clear();
    // Summed already here so that input that is no array leaves the percents at 0 instead of those
    // of the cleared amulets.
    sumAmuletPercents();
    if (!ownedAmulets.is_array()) return;
    for (const auto& record : ownedAmulets) {
        if (!record.is_object() || !record.contains("pet_id")) continue;
        if (JsonValue::sameValue(record["pet_id"], petID_))
            addAmuletById(JsonValue::intAt(record, "amulete_id"));
    }
}

void TamagotchiModel::amuletsRefreshValues() {
    for (const auto& amulet : amulets_) amulet->update();
    // The needs hold a copy of the sum, so rereading the amulets alone would not change the decay.
    sumAmuletPercents();
}

void TamagotchiModel::addAmuletById(int32_t id) {
    addAmulet(std::make_shared<PetAmulet>(UserAmuletes::getAmuletNameById(id)));
}

void TamagotchiModel::addAmulet(const Amulet& amulet) {
    if (amulet) amulets_.push_back(amulet);
    sumAmuletPercents();
}

void TamagotchiModel::removeAmulet(const Amulet& amulet) {
    const auto it = std::find(amulets_.begin(), amulets_.end(), amulet);
    if (it != amulets_.end()) amulets_.erase(it);
    sumAmuletPercents();
}

void TamagotchiModel::sumAmuletPercents() {
    double happiness = 0;
    double hunger = 0;
    for (const auto& amulet : amulets_) {
        happiness += amulet->happinessSpeedPercentsDelta();
        hunger += amulet->hungerSpeedPercentsDelta();
    }
    // Two amulets of 25 percent give 50; five would give 125 and are cut to 99. `read` applies the
    // sum to the whole stretch it counts, not just to the time from now on.
    happiness_.amuletPercent = std::min(happiness, kMaxAmuletPercent);
    hunger_.amuletPercent = std::min(hunger, kMaxAmuletPercent);
}

// --- needs ---

double TamagotchiModel::read(const Need& need) {
    // A stored hunger of 80 with 50 percent of amulets, read 5 hours after its update, loses 4.16
    // * 0.5 * 5 = 10.4 and gives 69.6. Until the freeze ends the stored value is returned
    // undecayed.
    double rate = need.perHour;
    if (need.amuletPercent && *need.amuletPercent > 0) rate *= 1 - *need.amuletPercent / 100;
    double decay = 0;
    const int64_t t = now();
    if (t >= need.unfreezeTime) {
        // Decay counts from the freeze's end; the moved start is kept.
        if (need.updateTime < static_cast<double>(need.unfreezeTime))
            need.updateTime = static_cast<double>(need.unfreezeTime);
        decay = (static_cast<double>(t) - need.updateTime) / kMsPerHour * rate;
    }
    return std::clamp(need.stored - decay, 0.0, MAX_HUNGER);
}

void TamagotchiModel::write(Need& need, double value) {
    // NaN is caught first because `std::clamp` would let it through and every later read would
    // then be NaN.
    need.stored = std::isnan(value) ? 0 : std::clamp(value, 0.0, MAX_HUNGER);
    need.updateTime = static_cast<double>(now());
}

void TamagotchiModel::freezeUntil(Need& need, double seconds) {
    const double end = static_cast<double>(now()) + seconds * 1000;
    // An infinite or NaN end cannot be cast to an integer, so such a freeze is ignored.
    if (!std::isfinite(end)) return;
    // A freeze is never shortened: 60 seconds of food while 300 remain leaves the 300.
    need.unfreezeTime = std::max(need.unfreezeTime, static_cast<int64_t>(std::trunc(end)));
}

double TamagotchiModel::hunger() const {
    return read(hunger_);
}

void TamagotchiModel::setHunger(double value) {
    write(hunger_, value);
    const double current = hunger();
    // Loops over a copy so that a view may attach or detach views during the call without breaking
    // the iteration; the copied pointers also keep them alive until the loop ends.
    for (const auto& view : std::vector<View>(views_)) view->setHunger(current);
    notify(TamagotchiEvent::CHANGE_HUNGER);
}

double TamagotchiModel::happiness() const {
    return read(happiness_);
}

void TamagotchiModel::setHappiness(double value) {
    write(happiness_, value);
    const double current = happiness();
    for (const auto& view : std::vector<View>(views_)) view->setHappiness(current);
    notify(TamagotchiEvent::CHANGE_HAPPINESS);
}

const std::string& TamagotchiModel::getActualIdleState() const {
    if (isHungry()) return PetStates::IDLE_HUNGRY;
    if (isSad()) return PetStates::IDLE_SAD;
    return PetStates::IDLE;
}

void TamagotchiModel::addHungerWithFood(const IPetFood& food) {
    // The write must come before the freeze. It stores the value decayed up to now, whereas `read`
    // drops any decay between the last update and the freeze's end. A hunger of 40 plus 70 points
    // is clamped to 100.
    setHunger(hunger() + food.hungerPoints());
    freezeUntil(hunger_, food.hungerFreezeSeconds());
}

void TamagotchiModel::addHappinessWithToy(const IPetToy& toy) {
    setHappiness(happiness() + toy.happinessPoints());
    freezeUntil(happiness_, toy.happinessFreezeSeconds());
}

// --- abilities ---

void TamagotchiModel::setAbilityRegeneration(int32_t seconds) {
    // Announced even when the value is unchanged or the abilities are off, unlike
    // `setAbilitiesEnabled`, which stays silent without a change.
    abilityRegeneration_ = seconds;
    notifyAbilities();
}

void TamagotchiModel::setAbilityTuchaFactor(double factor) {
    abilityTuchaFactor_ = factor;
    notifyAbilities();
}

void TamagotchiModel::setAbilitiesEnabled(bool enabled) {
    if (enabled == abilitiesEnabled_) return;
    abilitiesEnabled_ = enabled;
    notifyAbilities();
}

void TamagotchiModel::invalidateAbilities() {
    // Both needs are read at the present moment, but nothing here watches the decay, so the switch
    // happens only when this is called.
    const bool unwell = isSad() || isHungry();
    if (abilitiesEnabled_ && unwell)
        setAbilitiesEnabled(false);
    else if (!abilitiesEnabled_ && !unwell)
        setAbilitiesEnabled(true);
}

void TamagotchiModel::notifyAbilities() {
    for (const auto& view : std::vector<View>(views_)) view->onAbilitiesChanged();
    notify(TamagotchiEvent::CHANGE_ABILITIES);
}

// --- behaviour and position ---

void TamagotchiModel::setState(const std::string& state) {
    // Setting the current state again makes the last state equal to it, so the one before is
    // forgotten.
    lastState_ = state_;
    state_ = state;
    for (const auto& view : std::vector<View>(views_)) view->setState(state_);
    notify(TamagotchiEvent::CHANGE_STATE);
}

void TamagotchiModel::setX(double value) {
    x_ = value;
    for (const auto& view : std::vector<View>(views_)) view->setX(x_);
    notify(TamagotchiEvent::CHANGE_POSITION);
}

void TamagotchiModel::setY(double value) {
    y_ = value;
    for (const auto& view : std::vector<View>(views_)) view->setY(y_);
    notify(TamagotchiEvent::CHANGE_POSITION);
}

void TamagotchiModel::setLookDirection(int32_t direction) {
    lookDirection_ = direction;
    for (const auto& view : std::vector<View>(views_)) view->setLookDirection(direction);
    notify(TamagotchiEvent::CHANGE_LOOK_DIRECTION);
}

void TamagotchiModel::setPetName(const std::string& name) {
    if (!name.empty()) petName_ = name;
}

// --- items ---

void TamagotchiModel::addItem(const Item& item) {
    if (!item) return;
    // Duplicates are not filtered: an item added twice is counted twice and needs two removals.
    items_.push_back(item);
    vexel::Payload data;
    data.setRef(TamagotchiEvent::ITEM_REF, item);
    dispatchEventWith(TamagotchiEvent::ITEM_ADDED, false, std::move(data));
}

void TamagotchiModel::removeItem(const Item& item) {
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    // The copy keeps the item alive for the event, and `item` itself may refer to the list element
    // that is about to be erased.
    const Item removed = *it;
    items_.erase(it);
    vexel::Payload data;
    data.setRef(TamagotchiEvent::ITEM_REF, removed);
    dispatchEventWith(TamagotchiEvent::ITEM_REMOVED, false, std::move(data));
}

int32_t TamagotchiModel::getItemsCountById(const std::string& key) const {
    // An id is translated to its booster name first, since the items are compared by name. An
    // empty name counts as 0 rather than matching items without a booster.
    const std::string name = isDecimalInteger(key) ? UserBoosters::getBoosterNameById(key) : key;
    if (name.empty()) return 0;
    int32_t count = 0;
    for (const auto& item : items_) {
        const auto* petItem = dynamic_cast<const PetItemBase*>(item.get());
        if (petItem && petItem->boosterType() == name) ++count;
    }
    return count;
}

std::shared_ptr<PetItemBase> TamagotchiModel::getPetHome() const {
    for (const auto& item : items_)
        if (auto home = std::dynamic_pointer_cast<PetItemBase>(item)) return home;
    return nullptr;
}

std::optional<vexel::Point> TamagotchiModel::getPetHomeCoordinates() const {
    const auto home = getPetHome();
    if (!home) return std::nullopt;
    return vexel::Point{home->x(), home->y()};
}

// --- views ---

void TamagotchiModel::addView(const View& view) {
    if (!view) return;
    // A view attached late is brought up to date at once, with needs decayed to this moment, and
    // no model event is sent. Adding the same view twice makes it receive each call twice, and
    // `removeView` takes off one entry at a time.
    views_.push_back(view);
    view->setX(x_);
    view->setY(y_);
    view->setHappiness(happiness());
    view->setHunger(hunger());
    view->setState(state_);
    view->onAbilitiesChanged();
}

void TamagotchiModel::removeView(const View& view) {
    const auto it = std::find(views_.begin(), views_.end(), view);
    if (it != views_.end()) views_.erase(it);
}

void TamagotchiModel::notify(const std::string& type) {
    dispatchEventWith(type);
}

}  // namespace nestora
