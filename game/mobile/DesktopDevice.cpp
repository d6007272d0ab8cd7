#include "game/mobile/DesktopDevice.h"

#include <cstdlib>

#include "game/mobile/ClientOptions.h"
#include "game/net/version/VersionGame.h"
#include "game/utils/DeviceInfo.h"
#include "vexel/services/DeviceId.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

namespace {
// Only a build that takes the test identities lets a run name its own machine-id file.
#ifdef NESTORA_TEST_IDENTITIES
constexpr bool kTestBuild = true;
#else
constexpr bool kTestBuild = false;
#endif

// Read from the store at each use (the store may be reopened by then); the id is chosen once.
vexel::DeviceId desktopDeviceId() {
    return vexel::DeviceId(vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE),
                           vexel::MachineIdentity(machineIdPaths()));
}
}  // namespace

std::vector<std::string> machineIdPaths() {
    if (const char* path = std::getenv("NESTORA_MACHINE_ID_FILE"); kTestBuild && path && *path) return {path};
    return vexel::MachineIdentity::defaultMachineIdPaths();
}

void installDesktopIdentity(const ClientOptions& options) {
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
