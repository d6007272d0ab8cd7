#include "game/tamagotchi/TamagotchiConfig.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

nlohmann::json TamagotchiConfig::data_;

namespace {
const vexel::TestReset resetsTamagotchiConfig{vexel::ResetStage::Services, &TamagotchiConfig::resetForTests};
}  // namespace

}  // namespace nestora
