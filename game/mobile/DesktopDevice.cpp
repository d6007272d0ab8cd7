#include "game/mobile/DesktopDevice.h"

#include <cstdlib>
#include <memory>

#include "game/net/version/VersionGame.h"
#include "game/utils/DeviceInfo.h"
#include "vexel/runtime/AppOptions.h"
#include "vexel/services/DeviceId.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {
#ifdef NDEBUG
constexpr bool kTestBuild = false;
#else
constexpr bool kTestBuild = true;
#endif

// Made on first use, once the storage folder is configured.
vexel::DeviceId& desktopDeviceId() {
    static std::unique_ptr<vexel::DeviceId> id;
    if (!id)
        id = std::make_unique<vexel::DeviceId>(
            vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE),
            vexel::MachineIdentity(machineIdPaths()));
    return *id;
}
}  // namespace

std::vector<std::string> machineIdPaths() {
    if (const char* path = std::getenv("NESTORA_MACHINE_ID_FILE"); kTestBuild && path && *path) return {path};
    return vexel::MachineIdentity::defaultMachineIdPaths();
}

void installDesktopIdentity(const vexel::AppOptions& options) {
    auto& device = DeviceInfo::platform();
    if (!options.deviceIdSource.empty()) {
        device.desktopIdentifier = [source = options.deviceIdSource] { return source; };
        device.deviceKey = [key = vexel::DeviceId::deviceKeyOf(options.deviceIdSource)] { return key; };
        return;
    }
    device.desktopIdentifier = [] { return desktopDeviceId().source(); };
    device.deviceKey = [] { return desktopDeviceId().deviceKey(); };
}

}  // namespace nestora
