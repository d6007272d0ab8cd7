/*
 * Runs the save steps in sequence, the map's only when its hook is installed, the progress records
 * last.
 */
#include "game/utils/DataSave.h"

#include "game/net/Connection.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"

namespace nestora {

void DataSave::closeSave() {
    Log::add("DataSave::save local progress!!!");
    DeviceInfo::instance().saveData();
    if (saveMapScale) saveMapScale();
    Connection::saveAllLocalProgress();
}

}  // namespace nestora
