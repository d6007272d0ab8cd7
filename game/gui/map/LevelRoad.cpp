/*
 * Hands the key's layout to the base, then flattens the finished road.
 */
#include "game/gui/map/LevelRoad.h"

#include "game/gui/dialogs/ExactLayout.h"

namespace nestora {

LevelRoad::LevelRoad(const std::string& key) : BaseVexelStaticElement(key, exactLayout(key)), layoutKey(key) {
    flatten();
}

}  // namespace nestora
