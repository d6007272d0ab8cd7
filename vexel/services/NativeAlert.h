#pragma once
// The system's modal alert, as far as a desktop has one.

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace vexel {

/// What an alert shows.
struct AlertRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
};

/// Shows an alert with labelled buttons and reports the button chosen. show() returns at
/// once; the answer comes later on the game thread. Every alert is logged. A presenter
/// (installed by the window code) shows it and answers; without one the answer is the next
/// scripted one, else the first button, delivered on the frame loop's next pass.
class NativeAlert {
public:
    using Callback = std::function<void(int index)>;
    /// Shows the request and calls answer(index) once, later, with the button pressed.
    using Presenter = std::function<void(const AlertRequest& request, Callback answer)>;

    /// No buttons means one "OK" button. The callback may be empty.
    static void show(std::string title, std::string message, std::vector<std::string> buttons,
                     Callback callback);

    static void setPresenter(Presenter presenter);
    /// Headless runs and tests: the buttons to press, in order, for the next alerts.
    static void scriptAnswers(std::deque<int> indexes);
    /// The alerts shown so far.
    static const std::vector<AlertRequest>& shown();
    /// Forgets the presenter, the script and the record.
    static void reset();
};

}  // namespace vexel
