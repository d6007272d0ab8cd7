/*
 * Keeps the installed bridge in one static pointer, which callers read or replace through the
 * returned reference and the test reset clears.
 */
#include "game/bonusquests/IBonusPageBridge.h"

#include "vexel/runtime/TestReset.h"

namespace nestora {

std::shared_ptr<IBonusPageBridge>& IBonusPageBridge::current() {
    static std::shared_ptr<IBonusPageBridge> bridge;
    return bridge;
}

namespace {
const vexel::TestReset resetsPageBridge{vexel::ResetStage::Services,
                                        [] { IBonusPageBridge::current().reset(); }};
}  // namespace

}  // namespace nestora
