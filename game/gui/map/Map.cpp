#include "game/gui/map/Map.h"

#include "game/utils/Log.h"

namespace nestora {

void Map::init() {
    isInited_ = true;
    Log::add("MAP INITIATED");
}

void Map::clear() {
    isInited_ = false;
    Log::add("MAP CLEARED");
}

}  // namespace nestora
