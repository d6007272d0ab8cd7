#pragma once
// The hover tooltip of the desktop layouts: a title and a text shown near the pointer.

#include <memory>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/tooltip/ToolTipInfo.h"
#include "vexel/events/Subscription.h"
#include "vexel/runtime/Timer.h"

namespace vexel {
class TextLabel;
}

namespace nestora {

/// A tooltip belongs to one display object. When the pointer rests over the object for
/// `SHOW_DELAY` ms it appears on top of the display list's stage, `CURSOR_DISTANCE` px below
/// the pointer (half that for one line), kept inside the screen; any other touch on the
/// object, or a dialog being shown, takes it away again. It stays registered while its object
/// is away from the stage for less than a second. Registration does nothing on mobile, and a
/// tooltip is built only with the social layouts: elsewhere it never shows.
class Tooltip : public BaseVexelDialog {
public:
    static inline const std::string DIALOG_KEY = "TOOLTIP";
    static constexpr double SHOW_DELAY = 250;
    static constexpr double CURSOR_DISTANCE = 50;
    static constexpr double SCREEN_MARGIN = 10;
    static constexpr double EXISTENCE_CHECK = 1000;

    /// Replaces the object's tooltip by a new one (nothing on mobile).
    static void addToolTipOnDisplayObject(const std::shared_ptr<vexel::DisplayNode>& object,
                                          const std::string& title, const std::string& text,
                                          bool oneLine = false);
    /// Destroys the tooltip of the object's first entry and removes the entry (nothing without one).
    static void deleteToolTipByDisplayObject(const vexel::DisplayNode* object);
    static const std::vector<ToolTipInfo>& registry();
    /// Destroys every tooltip and empties the registry.
    static void resetForTests();

    Tooltip(std::string title, std::string text, bool oneLine);
    ~Tooltip() override;

    /// Called directly: destroys the tooltip (leaving the display list does not).
    void destructor() override;
    /// The layout is played and the tooltip can show.
    bool built() const { return built_; }
    /// Starts following the object's touches and its removal from the stage.
    void attachTo(const std::shared_ptr<vexel::DisplayNode>& object);
    void onNewElementAdded(const std::string& partName) override;

    const std::string& title() const { return title_; }
    const std::string& text() const { return text_; }
    bool oneLine() const { return oneLine_; }
    /// The label that replaces the parts of a one-line tooltip (null until made).
    const std::shared_ptr<vexel::TextLabel>& oneLineLabel() const { return oneLineLabel_; }

private:
    double distance() const { return oneLine_ ? CURSOR_DISTANCE / 2 : CURSOR_DISTANCE; }
    void onObjectTouch(const vexel::TouchEvent& event);
    void onObjectRemoved();
    void showOnStage();
    void hideTip();
    void correctIntoScreen();
    void fitBackground();
    void makeOneLineLabel();
    void keepRasterImage(const std::string& partName);
    void stopFollowing();

    std::string title_;
    std::string text_;
    bool oneLine_;
    bool built_ = false;
    std::weak_ptr<vexel::DisplayNode> object_;
    const vexel::DisplayNode* objectKey_ = nullptr;
    vexel::Timer showTimer_{SHOW_DELAY, 1};
    vexel::Timer existenceTimer_{EXISTENCE_CHECK, 1};
    vexel::Subscription showTick_;
    vexel::Subscription existenceTick_;
    vexel::Subscription dialogShown_;
    std::shared_ptr<vexel::TextLabel> oneLineLabel_;
};

}  // namespace nestora
