/*
 * Answers the pet lookups from one shared JSON value and falls back to a fixed default where the
 * value has no usable entry. Nothing is cached here, so replaced data counts from the next lookup,
 * but callers that copied a result must ask again.
 */
#include "game/tamagotchi/TamagotchiConfig.h"

#include "game/figures/JsonValue.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

// Starts as JSON null, which is no object, so the lookups give their defaults until `setData` is
// called.
nlohmann::json TamagotchiConfig::data_;

namespace {
const vexel::TestReset resetsTamagotchiConfig{vexel::ResetStage::Services, &TamagotchiConfig::resetForTests};

// The species' own entry of a per-species table, or null when there is none.
const nlohmann::json* speciesEntry(const nlohmann::json& config, const char* key,
                                   const std::string& species) {
    if (!config.is_object() || species.empty()) return nullptr;
    const auto table = config.find(key);
    if (table == config.end() || !table->is_object()) return nullptr;
    const auto entry = table->find(species);
    // The pointer leads into the stored configuration and holds only until that is replaced; the
    // callers convert it at once.
    return entry == table->end() || entry->is_null() ? nullptr : &*entry;
}

// A percent: the default only when there is no configuration or no such key.
int32_t percentAt(const nlohmann::json& config, const char* key) {
    if (!config.is_object() || !config.contains(key)) return TamagotchiConfig::DEFAULT_AMULET_PERCENT;
    // The const `operator[]` must not be given a missing key, hence the check above.
    return JsonValue::toInt(config[key]);
}
}  // namespace

int32_t TamagotchiConfig::getAbilityRegeneration(const std::string& species) {
    const nlohmann::json* entry = speciesEntry(data_, "abilityRegeneration", species);
    return entry ? JsonValue::toInt(*entry, DEFAULT_REGENERATION) : DEFAULT_REGENERATION;
}

double TamagotchiConfig::getAbilityTuchaFactor(const std::string& species) {
    const nlohmann::json* entry = speciesEntry(data_, "abilityTuchaFactor", species);
    return entry ? JsonValue::toNumber(*entry, DEFAULT_TUCHA_FACTOR) : DEFAULT_TUCHA_FACTOR;
}

int32_t TamagotchiConfig::amuletFunSpeedPercentsDelta() {
    return percentAt(data_, "amuletFunSpeedPercentsDelta");
}

int32_t TamagotchiConfig::amuletSatietySpeedPercentsDelta() {
    return percentAt(data_, "amuletSatietySpeedPercentsDelta");
}

}  // namespace nestora
