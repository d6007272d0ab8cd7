#pragma once
// Where exceptions that escape a frame, a timer, an event or a completion end up.

#include <functional>
#include <string>
#include <string_view>

namespace vexel {

/// What was thrown: an exception object, an error notice delivered as an event that nobody
/// handled, or any other value.
enum class UncaughtKind { Error, ErrorEvent, Other };

/// One exception that nobody caught: its message and the place the loop caught it.
struct UncaughtError {
    std::string message;
    std::string where;
    UncaughtKind kind = UncaughtKind::Error;
};

using ErrorHookFn = std::function<void(const UncaughtError&)>;

/// Installs the hook that receives uncaught errors; an empty function restores the default,
/// which writes a line through logLine.
void setErrorHook(ErrorHookFn hook);
/// Hands one error to the hook (or to the log). A hook that throws is logged, never rethrown.
void reportUncaught(std::string_view where, std::string_view message,
                    UncaughtKind kind = UncaughtKind::Error);
/// Runs fn; an exception escaping it is reported as caught at `where` and swallowed.
/// Returns false when fn threw.
bool guarded(std::string_view where, const std::function<void()>& fn);

}  // namespace vexel
