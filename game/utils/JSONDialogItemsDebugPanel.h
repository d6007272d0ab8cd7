#pragma once
// The developers' list of the named parts of one layout-driven screen piece.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/events/Subscription.h"

namespace vexel {
class ColorQuad;
class NativeContainer;
}  // namespace vexel

namespace nestora {

class BaseConstructor;

/// A column of buttons on the native stage, one per named container of a piece's layout;
/// a click makes that part blink in red on the display stage (with Ctrl held, its first
/// frame clip steps to the next frame first). Nothing in the game calls it: a developer
/// calls show where needed. While it is shown (`active()`), a tap on a dialog's closing
/// area does not close the dialog.
class JSONDialogItemsDebugPanel {
public:
    static constexpr int SIZE_FACTOR = 20;
    static constexpr int W = 5;
    static constexpr int BLINK_MS = 250;

    static JSONDialogItemsDebugPanel& instance();
    /// The panel exists and stands on a stage.
    static bool active();
    static void resetForTests();

    /// Lists the piece's parts. A delay shows it that much later; a key serves once per run.
    void show(const std::shared_ptr<BaseConstructor>& piece, double delayMs = 0, bool right = true,
              const std::optional<std::string>& key = std::nullopt);
    void hide();
    /// The button of a part was clicked.
    void partPressed(const std::string& partName, bool ctrl);

    const std::shared_ptr<vexel::NativeContainer>& panel() const { return cont_; }
    double x0() const { return x0_; }

private:
    JSONDialogItemsDebugPanel() = default;
    void blink(const std::string& partName, int step);

    double x0_ = 0;
    std::map<std::string, std::weak_ptr<BaseConstructor>> onlyone;
    std::weak_ptr<BaseConstructor> piece_;
    std::shared_ptr<vexel::NativeContainer> cont_;
    std::shared_ptr<vexel::ColorQuad> blinkQuad_;
    std::vector<vexel::Subscription> clicks_;
};

}  // namespace nestora
