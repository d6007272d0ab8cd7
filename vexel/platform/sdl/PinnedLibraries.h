#pragma once
// Shared libraries a driver loaded, kept in memory to the end of the process.

#include <string>
#include <vector>

namespace vexel {

/// The paths of the shared libraries loaded now, in load order.
std::vector<std::string> loadedLibraries();

/// Marks every library loaded now but absent from `before` as never to be unloaded: a driver
/// closed later stays mapped, so what it allocated keeps the name of its module.
void pinLibrariesLoadedSince(const std::vector<std::string>& before);

}  // namespace vexel
