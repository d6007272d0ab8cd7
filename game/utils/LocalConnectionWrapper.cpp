/*
 * Keeps one process-wide flag, off at start, which the setter changes, the getter reports and a
 * test reset in the Services stage turns off again.
 */
#include "game/utils/LocalConnectionWrapper.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
bool developerLocalRun = false;

const vexel::TestReset resetsLocalRun{vexel::ResetStage::Services, [] { developerLocalRun = false; }};
}  // namespace

bool LocalConnectionWrapper::isLocalhost() {
    return developerLocalRun;
}

void LocalConnectionWrapper::setDeveloperLocalRun(bool on) {
    developerLocalRun = on;
}

}  // namespace nestora
