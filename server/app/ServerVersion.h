#pragma once
#include <string>

namespace nestora::server {
/// The server's version line, as --version prints it.
std::string versionLine();
}  // namespace nestora::server
