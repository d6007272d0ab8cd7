#pragma once
// The system alert drawn on the native stage.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"
#include "vexel/native/NativeContainer.h"
#include "vexel/services/NativeAlert.h"

namespace vexel {

class NativeStage;

/// A modal alert above everything the game draws: a dimmed backdrop over the whole stage, and
/// a panel with the title, the message and a row of buttons ("alertButton0", "alertButton1",
/// ...). Nothing below it sees the pointer while it is up. A button press, or the Back key
/// (which chooses the last button, the cancel button of a two-button alert), closes the box and
/// then answers once.
class NativeAlertBox : public NativeContainer {
public:
    using Answer = std::function<void(int index)>;

    NativeAlertBox(const AlertRequest& request, double stageWidth, double stageHeight, Answer answer);

    /// Closes the box and answers with the button.
    void press(int index);
    int buttonCount() const { return static_cast<int>(buttons_.size()); }
    /// The button the Back key chooses.
    int cancelButton() const { return buttonCount() - 1; }
    static std::string buttonName(int index) { return "alertButton" + std::to_string(index); }

    bool acceptsFocus() const override { return true; }
    bool keyPressed(const std::string& key, uint32_t modifiers) override;

private:
    void build(const AlertRequest& request, double stageWidth, double stageHeight);

    Answer answer_;
    bool answered_ = false;
    std::vector<Subscription> stoppers_;
    std::vector<std::shared_ptr<NativeElement>> buttons_;
};

/// Makes every NativeAlert appear as a NativeAlertBox on the stage, focused so that the Back
/// key reaches it, until the player answers it. Later alerts stand above earlier ones.
void installNativeAlertPresenter(const std::shared_ptr<NativeStage>& stage);

}  // namespace vexel
