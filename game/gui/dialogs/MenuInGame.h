#pragma once
// Placeholder of the in-level screen (its layout and panels are not built yet).

#include <memory>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace nestora {

class Field;

/// The in-level screen around the field. Placeholder: no layout, background, booster carousel
/// or intro scroll; the score panel stands above the field, and it holds the field's block container in a
/// clipped holder at the design position of the field (scale 1) with the animation layer above, reports
/// "calcsize" once placed, and on "removePreloader" runs the start of the level: the goal notice
/// ("menuInformation") before the field is shown at its play window for levels under 17 rows, after it for
/// taller ones, then `Field.start()`.
class MenuInGame : public vexel::DisplayGroup {
public:
    explicit MenuInGame(const std::shared_ptr<Field>& field);
    ~MenuInGame() override;

    /// The holder the field's blocks are drawn in ("GAME_FIELD").
    const std::shared_ptr<vexel::DisplayGroup>& fContainer() const { return holder_; }
    /// The layer for block and booster effects, above the blocks.
    const std::shared_ptr<vexel::DisplayGroup>& layerAnimation() const { return layerAnimation_; }
    /// Whether the in-level booster carousel is shown (slides out while a booster panel is up).
    bool boosterPanelVisible() const { return boosterPanelVisible_; }
    void setBoosterPanelVisible(bool visible) { boosterPanelVisible_ = visible; }
    /// Set once play has started.
    bool gameReady() const { return gameReady_; }
    /// Drops the listeners and empties the holder (the field's blocks stay the field's).
    void destructor();

private:
    void addScorePanel();
    void onRemovePreloader();
    void openNotice(std::function<void()> then);
    void showPlayWindow();
    void startPlay();

    std::weak_ptr<Field> field_;
    std::shared_ptr<vexel::DisplayGroup> holder_;
    std::shared_ptr<vexel::DisplayGroup> layerAnimation_;
    vexel::Subscription removePreloader_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool gameReady_ = false;
    bool boosterPanelVisible_ = true;
};

}  // namespace nestora
