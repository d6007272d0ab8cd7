/*
 * Derives folders from the running executable's path on Linux: /opt/x/bin/nestora-server gives
 * /opt/x and /opt/x/share/nestora.
 */
#include "server/app/InstallFolders.h"

namespace nestora::server {

std::vector<std::filesystem::path> installFolders() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // An unreadable link or a differently named executable gives an empty list, not an error.
    if (ec || exe.filename() != "nestora-server") return {};
    const auto above = exe.parent_path().parent_path();
    return {above, above / "share" / "nestora"};
}

}  // namespace nestora::server
