/*
 * Keeps one process-wide store in a function-local static, built on first use: `current()` creates
 * the development store when none is held, so installing null or resetting brings that default
 * back on the next call.
 */
#include "game/store/IStoreBilling.h"

#include "game/store/DevStoreBilling.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

namespace {
std::shared_ptr<IStoreBilling>& installed() {
    static std::shared_ptr<IStoreBilling> store;
    return store;
}
const vexel::TestReset resetsStore{vexel::ResetStage::Services, &IStoreBilling::resetForTests};
}  // namespace

IStoreBilling& IStoreBilling::current() {
    auto& store = installed();
    if (!store) store = std::make_shared<DevStoreBilling>();
    return *store;
}

void IStoreBilling::install(std::shared_ptr<IStoreBilling> store) {
    installed() = std::move(store);
}

void IStoreBilling::resetForTests() {
    installed().reset();
}

}  // namespace nestora
