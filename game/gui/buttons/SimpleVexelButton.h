#pragma once
// A button of two pictures (up and down), with an optional icon and label, outside the layouts.

#include <functional>
#include <memory>
#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/display/TextLabel.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class TouchEvent;
}

namespace nestora {

/// The pictures are dialog elements of the interface atlases; the button's origin is its
/// centre. A touch that begins on an enabled button shows the down picture, its end shows the
/// up picture again and clicks, wherever the finger lifts. An enabled button keeps every touch
/// event to itself; a disabled one ignores them and lets them pass on.
class SimpleVexelButton : public vexel::DisplayGroup {
public:
    static inline const std::string LABEL_FONT = "Sansus Webissimo";
    static constexpr double LABEL_SIZE = 36;
    static constexpr uint32_t LABEL_COLOUR = 0xFFFFCC;

    SimpleVexelButton(const std::string& upName, const std::string& downName,
                      const std::string& iconName = {}, std::function<void()> click = nullptr,
                      const std::string& labelText = {});

    /// Sets the label's text, making the label first when there is none.
    void setText(const std::string& text);
    /// Shows the down picture when pressed, else the up picture.
    void down(bool pressed);
    /// Replaces the click function.
    void setOnClick(std::function<void()> click);
    /// False: the button ignores touches.
    bool enabled = true;

    const std::shared_ptr<vexel::DisplayGroup>& content() const { return content_; }
    const std::shared_ptr<vexel::DisplayNode>& upPicture() const { return up_; }
    const std::shared_ptr<vexel::DisplayNode>& downPicture() const { return down_; }
    const std::shared_ptr<vexel::DisplayNode>& icon() const { return icon_; }
    /// The label, or null while it has none.
    const std::shared_ptr<vexel::TextLabel>& label() const { return label_; }

private:
    void listenForTouches();
    void onTouch(vexel::TouchEvent& event);

    std::function<void()> click_;
    std::shared_ptr<vexel::DisplayGroup> content_;
    std::shared_ptr<vexel::DisplayNode> up_, down_, icon_;
    std::shared_ptr<vexel::TextLabel> label_;
    bool listening_ = false;
};

}  // namespace nestora
