#pragma once
// Where nestora-server finds what its build or its install put beside it.

#include <filesystem>
#include <vector>

namespace nestora::server {

/// The folders that may hold the program's content ("packs", "assets"): the build folder
/// above the program (build/<preset>/server/nestora-server) and the install's share folder
/// (PREFIX/bin/nestora-server, PREFIX/share/nestora). Empty unless the running program is
/// nestora-server itself, so test programs find only what they are given.
std::vector<std::filesystem::path> installFolders();

}  // namespace nestora::server
