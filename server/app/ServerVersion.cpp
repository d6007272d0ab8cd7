/*
 * Joins the program's name with the version and build number compiled in.
 */
#include "server/app/ServerVersion.h"

namespace nestora::server {
std::string versionLine() {
    return std::string("nestora-server ") + NESTORA_VERSION + " (build " + std::to_string(NESTORA_APP_BUILD) +
           ")";
}
}  // namespace nestora::server
