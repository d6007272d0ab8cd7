#pragma once
// The developers' drawer at the right edge of the screen, on the native stage.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"
#include "vexel/native/NativeContainer.h"

namespace vexel {
class NativeLabel;
class NativeShape;
}  // namespace vexel

namespace nestora {

class DebugButton;
class Stats;

/// A drawer of developer buttons (progress reset, test level, wins, the statistics overlay,
/// the log window and its upload, the cheat panel, block indices, the asset cache, the
/// achievements and rate-prompt resets) with the version and the difficulty. Its handle
/// sticks out at the right edge; a click on the handle or the dark background slides it in
/// or out. Made once at display setup in debug or moderator mode; pointer input on it never
/// reaches the game.
class DebugPanel : public vexel::NativeContainer {
public:
    DebugPanel(double width, double height);
    ~DebugPanel() override;

    /// Registers the panel with the propagation stopper once it stands on the native stage.
    void addedToStage();

    /// The side of one cell of the button grid: 150 x Config::my_scale, fixed at first use.
    static int32_t sizeTile();
    /// The button names in order ("stopWheel" only outside the mobile build).
    static std::vector<std::string> buttonsList();
    /// The cell centres, row by row.
    const std::vector<std::vector<vexel::Point>>& grid() const { return _grid; }

    bool isShown() const { return _isShown; }
    /// Slides the drawer in when closed, out when open.
    void toggle();
    /// The button action of that name, as a click on it does.
    void press(const std::string& buttonName);

    std::shared_ptr<DebugButton> button(const std::string& name) const;
    const std::shared_ptr<vexel::NativeLabel>& smartLabel() const { return smart_; }
    const std::shared_ptr<vexel::NativeLabel>& versionLabel() const { return version_; }
    const std::shared_ptr<vexel::NativeShape>& slider() const { return _slider; }
    const std::shared_ptr<Stats>& stats() const { return _stats; }
    /// The difficulty label as shown: "SMART: " + value + "%".
    static std::string smartText();
    /// Forgets the grid size fixed at first use (tests).
    static void resetForTests();

private:
    void buildButtons();
    void placeLabels();
    void updateSmart();
    void close();
    void toggleStats();
    void resetProgress();
    void toggleBlockId(DebugButton& button);

    double _width, _height;
    double _btnScale;
    std::vector<std::vector<vexel::Point>> _grid;
    bool _isShown = false;
    std::shared_ptr<vexel::NativeContainer> _panel;
    std::shared_ptr<vexel::NativeShape> background_;
    std::shared_ptr<vexel::NativeShape> _slider;
    std::shared_ptr<Stats> _stats;
    std::shared_ptr<vexel::NativeLabel> version_, smart_;
    std::vector<std::shared_ptr<DebugButton>> buttons_;
    vexel::Subscription click_, move_, gameStarted_, smartChanged_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace nestora
