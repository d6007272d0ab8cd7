#include "game/statistics/MobileStats.h"

#include "game/net/version/VersionGame.h"
#include "game/utils/DeviceInfo.h"
#include "game/utils/Log.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/services/StoreDirectory.h"

namespace nestora {

void MobileStats::init() {
    initialized_ = true;
}

void MobileStats::trackError(const std::string& title, const std::string& text, const std::string& type) {
    Log::add("[MobileStats] " + title, text, "(" + type + ")");
}

void MobileStats::trackPayment(int32_t, const std::string&, const std::string&, int32_t) {}

void MobileStats::trackUse(const std::string&, const std::string&) {}

void MobileStats::trackStartMission(int32_t, int32_t, const std::string&) {}

void MobileStats::trackLaunch() {
    auto& uinfo = vexel::StoreDirectory::instance().open(VersionGame::UINFO_STORE);
    if (!uinfo.get("udid")) uinfo.set("udid", DeviceInfo::instance().udid);
    ++launches_;
    Log::add("[MobileStats] launch", launches_);
}

void MobileStats::pause() {
    paused_ = true;
}

void MobileStats::resume() {
    paused_ = false;
}

void MobileStats::resetForTests() {
    initialized_ = false;
    paused_ = false;
    launches_ = 0;
}

namespace {
const vexel::TestReset resetsMobileStats{vexel::ResetStage::Services, &MobileStats::resetForTests};
}  // namespace

}  // namespace nestora
