/*
 * Returns the version text and build number from two build constants.
 */
#include "game/version/BuildInfo.h"

namespace nestora {

std::string BuildInfo::version() {
    return NESTORA_VERSION;
}
int BuildInfo::build() {
    return NESTORA_APP_BUILD;
}

}  // namespace nestora
