#include "game/gui/map/Map.h"

#include "game/utils/Log.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

void Map::init() {
    isInited_ = true;
    Log::add("MAP INITIATED");
}

void Map::clear() {
    isInited_ = false;
    Log::add("MAP CLEARED");
}

bool Map::IS_BLOCKED = false;
bool Map::MOVE_TO_NEW_LEVEL_REQUEST = false;

namespace {
const vexel::TestReset resetsMap{vexel::ResetStage::Services, &Map::resetForTests};
}  // namespace

}  // namespace nestora
