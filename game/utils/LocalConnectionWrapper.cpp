#include "game/utils/LocalConnectionWrapper.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
const vexel::TestReset resetsLocalRun{vexel::ResetStage::Services,
                                      [] { LocalConnectionWrapper::setDeveloperLocalRun(false); }};
}  // namespace

}  // namespace nestora
