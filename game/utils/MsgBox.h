#pragma once
// The stand-by alert drawn on the game's own display list.

#include <functional>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A small box with a title, a message and one or two buttons, shown where the native alert
/// service is missing. A button runs its callback, then the box goes away. It has no dimming
/// layer and does not block touches around it.
class MsgBox : public vexel::DisplayGroup {
public:
    using Callback = std::function<void()>;

    static constexpr double BUTTON_WIDTH = 80;
    static constexpr double BUTTON_HEIGHT = 20;
    static constexpr double ROW_WIDTH = 220;

    /// Builds a box, puts it on top of the display-list stage and centres it in the stage size.
    static std::shared_ptr<MsgBox> show(const std::string& title, const std::string& message,
                                        const std::string& button1 = "OK", Callback callback1 = nullptr,
                                        const std::string& button2 = "", Callback callback2 = nullptr);

    MsgBox(const std::string& title, const std::string& message, const std::string& button1,
           Callback callback1, const std::string& button2, Callback callback2);

    /// Takes the box off the stage and releases it.
    void destroy();

    /// Runs the button's callback and closes the box, as a completed tap on it does.
    void press(int button);
    int buttonCount() const { return buttonCount_; }
    /// The button's place in the box, for hit tests and tests.
    vexel::Rect buttonRect(int button) const;

private:
    void build(const std::string& title, const std::string& message, const std::string& button1,
               const std::string& button2);
    std::shared_ptr<vexel::DisplayNode> addText(const std::string& text, int size, double x, double y,
                                                double width, double height);
    void addButton(int index, const std::string& label, double x, double y);

    Callback callbacks_[2];
    vexel::Rect buttonRects_[2];
    int buttonCount_ = 0;
    bool closed_ = false;
    vexel::Subscription touches_[2];
};

}  // namespace nestora
