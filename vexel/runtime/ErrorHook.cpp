/*
 * Turns exceptions into reports so that the caller can go on. guarded runs a callback and passes
 * what it throws to reportUncaught, which gives an error record to the installed hook, or to the
 * log when there is none. A hook that throws falls back to the log as well.
 */
#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/TestReset.h"

#include <exception>

#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {
ErrorHookFn& installedHook() {
    static ErrorHookFn hook;
    return hook;
}

void logUncaught(const UncaughtError& e) {
    logLine("Uncaught error in " + e.where + ": " + e.message);
}
}  // namespace

void setErrorHook(ErrorHookFn hook) {
    installedHook() = std::move(hook);
}

void reportUncaught(std::string_view where, std::string_view message, UncaughtKind kind) {
    UncaughtError error{std::string(message), std::string(where), kind};
    auto hook = installedHook();  // a copy: the hook may replace itself
    if (!hook) {
        logUncaught(error);
        return;
    }
    try {
        hook(error);
    } catch (const std::exception& e) {
        // The original error is logged first, so a failing hook does not hide what it was called
        // for.
        logUncaught(error);
        logLine("Uncaught error hook failed: " + std::string(e.what()));
    } catch (...) {
        logUncaught(error);
        logLine("Uncaught error hook failed");
    }
}

bool guarded(std::string_view where, const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportUncaught(where, e.what());
    } catch (...) {
        // A value outside std::exception carries no what(), hence the fixed text.
        reportUncaught(where, "unknown exception", UncaughtKind::Other);
    }
    return false;
}

namespace {
const TestReset resetsErrorHook{ResetStage::Platform, [] { setErrorHook(nullptr); }};
}  // namespace

}  // namespace vexel
