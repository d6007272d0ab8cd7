#pragma once
// The build's fixed numbers: application version and build number.

#include <string>

namespace nestora {

/// What this build of the client is.
struct BuildInfo {
    /// The application version text, such as "0.1.0".
    static std::string version();
    /// The application build number (part of every content-pack address).
    static int build();
};

}  // namespace nestora
