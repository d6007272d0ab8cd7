/*
 * Shows an alert by logging and recording the request, then giving it to the installed presenter;
 * with no presenter, or when that one fails, an answer is posted to the frame loop instead. The
 * presenter, the scripted answers and the record sit in one shared state that lasts until reset().
 * Both routes use the same wrapped callback, so the caller hears back at most once per alert.
 */
#include "vexel/services/NativeAlert.h"
#include "vexel/runtime/TestReset.h"

#include <memory>

#include "vexel/runtime/ErrorHook.h"
#include "vexel/runtime/FrameLoop.h"
#include "vexel/runtime/LogSink.h"

namespace vexel {

namespace {
struct AlertState {
    NativeAlert::Presenter presenter;
    std::deque<int> script;
    std::vector<AlertRequest> shown;
};

AlertState& state() {
    static AlertState s;
    return s;
}

std::string describe(const AlertRequest& r) {
    std::string buttons;
    for (const auto& b : r.buttons) buttons += (buttons.empty() ? "" : ", ") + ("[" + b + "]");
    return "Alert \"" + r.title + "\": " + r.message + " " + buttons;
}

// Wraps the callback so a presenter that answers twice, or out of range, cannot misfire it.
NativeAlert::Callback onceWithin(std::size_t buttonCount, NativeAlert::Callback callback) {
    // Shared, because copying a std::function copies its captures: the presenter's copy and the
    // one posted by show() must see the same flag.
    auto answered = std::make_shared<bool>(false);
    return [buttonCount, callback = std::move(callback), answered](int index) {
        if (*answered) return;
        *answered = true;
        if (index < 0 || static_cast<std::size_t>(index) >= buttonCount) {
            logLine("Alert answered with button " + std::to_string(index) + " of " +
                    std::to_string(buttonCount) + "; taking the first");
            // With two buttons, both -1 and 2 end up here; button 0 exists because show() fills an
            // empty list.
            index = 0;
        }
        logLine("Alert answered: button " + std::to_string(index));
        if (callback) guarded("alert callback", [&] { callback(index); });
    };
}
}  // namespace

void NativeAlert::show(std::string title, std::string message, std::vector<std::string> buttons,
                       Callback callback) {
    if (buttons.empty()) buttons.emplace_back("OK");
    AlertRequest request{std::move(title), std::move(message), std::move(buttons)};
    logLine(describe(request));
    auto& s = state();
    s.shown.push_back(request);
    auto answer = onceWithin(request.buttons.size(), std::move(callback));
    if (s.presenter) {
        // A copy, so the callable stays alive if it replaces the presenter or calls reset() while
        // running.
        auto presenter = s.presenter;
        if (guarded("alert presenter", [&] { presenter(request, answer); })) return;
        // The presenter failed: answer on its behalf, so the caller is not left waiting.
    }
    int index = 0;
    if (!s.script.empty()) {
        index = s.script.front();
        s.script.pop_front();
    }
    // Posted even though the index is already known, so the callback does not run inside show().
    FrameLoop::instance().post([answer, index] { answer(index); });
}

void NativeAlert::setPresenter(Presenter presenter) {
    state().presenter = std::move(presenter);
}
void NativeAlert::scriptAnswers(std::deque<int> indexes) {
    state().script = std::move(indexes);
}
const std::vector<AlertRequest>& NativeAlert::shown() {
    return state().shown;
}
void NativeAlert::reset() {
    state() = AlertState{};
}

namespace {
const TestReset resetsNativeAlert{ResetStage::Platform, &NativeAlert::reset};
}  // namespace

}  // namespace vexel
