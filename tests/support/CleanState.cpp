/*
 * Brackets each test with two full resets and turns whatever is still counted as alive after the
 * second one into a failure of that test. The start hook resets and then puts in a new in-memory
 * secret store. The end hook resets again before it reads the live counts, so an object that a
 * reset releases is not reported as a leak.
 */
#include "tests/support/CleanState.h"

#include <cstdint>
#include <exception>
#include <memory>

#include "vexel/animation/DelayedCall.h"
#include "vexel/animation/Tween.h"
#include "vexel/display/DisplayNode.h"
#include "vexel/events/ListenerTable.h"
#include "vexel/platform/MemorySecureStore.h"
#include "vexel/runtime/TestReset.h"
#include "vexel/runtime/Timer.h"

namespace nestora::test {

namespace {
// A standard exception from a reset is recorded as a test failure and goes no further, so the rest
// of the hook still runs: the store is still set, the leftovers are still counted.
void resetOrFail(const char* when) {
    try {
        vexel::resetEverything();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a reset " << when << " the test threw: " << e.what();
    }
}

// Zero counts add nothing, so the text stays empty when nothing is alive, and OnTestEnd relies on
// that. With 2 tweens and 1 timer it becomes "2 tweens, 1 timers".
void note(std::string& out, const char* what, std::int64_t count) {
    if (count == 0) return;
    if (!out.empty()) out += ", ";
    out += std::to_string(count) + " " + what;
}
}  // namespace

std::string leftovers() {
    std::string out;
    note(out, "display objects", vexel::DisplayNode::liveCount());
    note(out, "tweens", vexel::Tween::liveCount());
    note(out, "delayed calls", vexel::DelayedCall::liveCount());
    note(out, "timers", vexel::Timer::liveCount());
    note(out, "event listeners", vexel::liveListenerCount());
    return out;
}

void CleanStateListener::OnTestStart(const ::testing::TestInfo&) {
    // The reset comes first so that it cannot undo the store installed below.
    resetOrFail("before");
    // Secrets stay in memory: no test writes a login record into a real folder.
    vexel::ISecureStore::setInstance(std::make_shared<vexel::MemorySecureStore>());
}

void CleanStateListener::OnTestEnd(const ::testing::TestInfo&) {
    resetOrFail("after");
    if (const std::string left = leftovers(); !left.empty()) {
        ADD_FAILURE() << "the test left alive after every reset: " << left;
        // The next test starts clean whatever this one leaked; the leak is reported once.
    }
}

}  // namespace nestora::test
