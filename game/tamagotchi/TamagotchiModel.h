#pragma once
// The player's pet: who it is, how hungry and how happy, what it wears and does.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/events/GameEventDispatcher.h"
#include "vexel/geom/Geometry.h"

namespace vexel {
class DisplayNode;
}

namespace nestora {

class IPetAmulet;
class IPetFood;
class IPetToy;
class IPetView;
class PetItemBase;

/// The pet model: the server's pet (id, species, name), its two needs decaying on the game's
/// millisecond clock (slowed by the pet's amulets, held by the freezes food and toys give), the
/// species abilities that help in levels while the pet is well, and, while the nursery is open,
/// its behaviour state, position, look direction and the items on the pet scene. Every change
/// goes to the attached views, then as a `TamagotchiEvent` on the model itself.
class TamagotchiModel : public GameEventDispatcher {
public:
    static inline const std::string ITEM_TYPE_FOOD = "itemTypeFood";
    static inline const std::string ITEM_TYPE_TOY = "itemTypeToy";
    static constexpr double MAX_HUNGER = 100;
    static constexpr double MAX_HAPPINESS = 100;
    static constexpr double DELTA_HUNGER_PER_HOUR = 4.16;
    static constexpr double DELTA_HAPPINESS_PER_HOUR = 2.08;
    /// Below it the pet is hungry or sad and its abilities are off.
    static constexpr double ABILITIES_DISABLE_VAL = 30;

    using Item = std::shared_ptr<vexel::DisplayNode>;
    using View = std::shared_ptr<IPetView>;
    using Amulet = std::shared_ptr<IPetAmulet>;

    /// Starts full and idle from now, then loads the record list (none: no pet).
    explicit TamagotchiModel(const nlohmann::json& pets = nullptr);
    ~TamagotchiModel() override;

    // Loading and configuration.
    /// Loads the first record of the server's pet list; none (or a false value) forgets the
    /// pet's species and id only; an empty list changes nothing.
    void initPet(const nlohmann::json& pets = nullptr);
    /// Cloud factor, then regeneration, from the configuration for the species.
    void reinitConfigValues();
    /// With a pet, its amulets become those of the owned-amulet records bound to its id.
    void amuletsSet(const nlohmann::json& ownedAmulets);
    void amuletsRefreshValues();
    void addAmuletById(int32_t id);
    void addAmulet(const Amulet& amulet);
    void removeAmulet(const Amulet& amulet);
    const std::vector<Amulet>& amulets() const { return amulets_; }

    // Needs: reads give the value decayed up to now; writes clamp, restart the decay, notify.
    double hunger() const;
    void setHunger(double value);
    double happiness() const;
    void setHappiness(double value);
    bool isHungry() const { return hunger() < ABILITIES_DISABLE_VAL; }
    bool isSad() const { return happiness() < ABILITIES_DISABLE_VAL; }
    /// "idle_hungry" when hungry, else "idle_sad" when sad, else "idle".
    const std::string& getActualIdleState() const;
    void addHungerWithFood(const IPetFood& food);
    void addHappinessWithToy(const IPetToy& toy);
    /// The amulets' slow-down of each need in percent (at most 99); none until the amulet list
    /// was first built.
    std::optional<double> hungerAmuletPercent() const { return hunger_.amuletPercent; }
    std::optional<double> happinessAmuletPercent() const { return happiness_.amuletPercent; }

    // Abilities.
    /// Seconds added to the time per life while the abilities are on, else 0.
    int32_t abilityRegeneration() const { return abilitiesEnabled_ ? abilityRegeneration_ : 0; }
    void setAbilityRegeneration(int32_t seconds);
    /// Factor of the cloud's charge while the abilities are on, else 1.
    double abilityTuchaFactor() const { return abilitiesEnabled_ ? abilityTuchaFactor_ : 1; }
    void setAbilityTuchaFactor(double factor);
    bool abilitiesEnabled() const { return abilitiesEnabled_; }
    void setAbilitiesEnabled(bool enabled);
    /// Off while hunger or happiness is below 30, on again once both are 30 or more.
    void invalidateAbilities();

    // Behaviour and position.
    const std::string& state() const { return state_; }
    /// Always notifies, also for the state it has.
    void setState(const std::string& state);
    const std::string& lastState() const { return lastState_; }
    double x() const { return x_; }
    void setX(double value);
    double y() const { return y_; }
    void setY(double value);
    int32_t lookDirection() const { return lookDirection_; }
    void setLookDirection(int32_t direction);
    const std::optional<vexel::Rect>& petBounds() const { return petBounds_; }
    void setPetBounds(const std::optional<vexel::Rect>& bounds) { petBounds_ = bounds; }
    /// `ITEM_TYPE_FOOD` or `ITEM_TYPE_TOY` once the pet has used an item; written by the
    /// behaviour controller.
    std::string lastUsedItemType;

    // Identity.
    int32_t petID() const { return petID_; }
    /// "PAVLIN" or "OWL"; empty while there is no pet.
    std::string petSpecies;
    const std::string& petName() const { return petName_; }
    /// An empty name is ignored.
    void setPetName(const std::string& name);
    std::string namePet;

    // Items on the pet scene.
    const std::vector<Item>& items() const { return items_; }
    void addItem(const Item& item);
    void removeItem(const Item& item);
    void removeAllItems() { items_.clear(); }
    /// The items of that booster name, or of that booster id given as plain decimal text;
    /// a numeric id the catalogue lacks throws as the catalogue's lookup does.
    int32_t getItemsCountById(const std::string& key) const;
    /// The first pet item of the list: the home, which the nursery adds first.
    std::shared_ptr<PetItemBase> getPetHome() const;
    std::optional<vexel::Point> getPetHomeCoordinates() const;

    // Views.
    void addView(const View& view);
    void removeView(const View& view);
    void removeAllViews() { views_.clear(); }
    void destroy() { views_.clear(); }
    const std::vector<View>& views() const { return views_; }

private:
    /// One need: the value at its update time, the decay's start and the freeze's end on the
    /// game's clock (milliseconds), its rate and the amulets' slow-down.
    struct Need {
        double perHour;
        double stored = 100;
        mutable double updateTime = 0;
        int64_t unfreezeTime = 0;
        std::optional<double> amuletPercent;
    };

    bool dispatchThrough(GameEvent& event) override { return deliver(event); }
    static double read(const Need& need);
    static void write(Need& need, double value);
    static void freezeUntil(Need& need, double seconds);
    void sumAmuletPercents();
    void notifyAbilities();
    void notify(const std::string& type);

    std::vector<View> views_;
    std::vector<Amulet> amulets_;
    int32_t petID_ = 0;
    Need hunger_{DELTA_HUNGER_PER_HOUR};
    Need happiness_{DELTA_HAPPINESS_PER_HOUR};
    std::string state_;
    std::string lastState_;
    int32_t abilityRegeneration_ = 0;
    double abilityTuchaFactor_ = 1;
    bool abilitiesEnabled_ = true;
    std::optional<vexel::Rect> petBounds_;
    double x_ = 0;
    double y_ = 0;
    int32_t lookDirection_ = 0;
    std::string petName_;
    std::vector<Item> items_;
};

}  // namespace nestora
