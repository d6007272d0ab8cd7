/*
 * Compares two snapshots of the dynamic loader's list: take one before a driver loads, pass it in
 * afterwards, and whatever is new gets pinned.
 */
#include "vexel/platform/sdl/PinnedLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>

namespace vexel {

std::vector<std::string> loadedLibraries() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The main program usually reports an empty name, and dlopen could not find it by
            // path.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            // A non-zero result would end the walk early.
            return 0;
        },
        &paths);
    return paths;
}

void pinLibrariesLoadedSince(const std::vector<std::string>& before) {
    for (const auto& path : loadedLibraries()) {
        if (std::find(before.begin(), before.end(), path) != before.end()) continue;
        // Only a library already loaded is touched; the flag outlasts this handle.
        if (void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
    }
}

}  // namespace vexel
