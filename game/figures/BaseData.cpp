#include "game/figures/BaseData.h"

#include <exception>

#include "game/utils/Log.h"

namespace nestora {

void BaseData::updateFromObject(const nlohmann::json& source) {
    if (!source.is_object()) return;
    for (const auto& [key, value] : source.items()) {
        try {
            assignMember(key, value);
        } catch (const std::exception& e) {
            // One bad value of a server object must not stop the others.
            Log::add("[BaseData] cannot assign", key, e.what());
        }
    }
}

}  // namespace nestora
