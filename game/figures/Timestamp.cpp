/*
 * Keeps how far the device clock is ahead of the server and subtracts it on reading: device 1000
 * against server 940 stores 60, so device 1010 reads as 950.
 */
#include "game/figures/Timestamp.h"

#include <algorithm>

#include "vexel/runtime/Clock.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
int64_t deviceSeconds() {
    return vexel::clock().epochMs() / 1000;
}
}  // namespace

void Timestamp::setTime(uint32_t serverTime) {
    timeInServer = serverTime;
    difference_ = deviceSeconds() - int64_t{serverTime};
}

uint32_t Timestamp::time() {
    // Clamped before narrowing, so a negative result gives 0 instead of wrapping.
    return static_cast<uint32_t>(std::clamp<int64_t>(deviceSeconds() - difference_, 0, UINT32_MAX));
}

void Timestamp::resetForTests() {
    timeInServer = 0;
    difference_ = 0;
}

namespace {
const vexel::TestReset resetsTimestamp{vexel::ResetStage::Services, &Timestamp::resetForTests};
}  // namespace

}  // namespace nestora
