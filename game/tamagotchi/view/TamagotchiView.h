#pragma once
// The nursery screen.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/utils/FunctionHandle.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/geom/Geometry.h"

namespace nestora {

class PetController;
class PetView;
class TamagotchiController;
class TamagotchiModel;
class TamagotchiRightPanel;

/// The full screen in place of the map where the player looks after the pet: a strip of ground
/// along the bottom (the active rectangle) on which the pet, its home and the items live, the
/// side panel of needs and items, and the map indicators with the way back to the map. It owns
/// the pet view, the behaviour and item controllers and the home for one visit; the pet model
/// outlives it.
class TamagotchiView : public BaseVexelDialog {
public:
    static inline const std::string _NAME = "MENU_PITOMNIK";
    static inline TamagotchiView* instance = nullptr;

    TamagotchiView();
    ~TamagotchiView() override;

    /// The dialog manager's start: nothing more, the screen opens at construction.
    void start() {}
    /// The active rectangle for a stage size: x 100, y 0.7 H, width W - 200, height 0.3 H - 35.
    static vexel::Rect activeZoneFor(double stageWidth, double stageHeight);
    /// Leaves for the map behind the preloader (the to-map button and the Back key).
    static void exitToMap();

    const vexel::Rect& activeZone() const { return zone_; }
    const std::shared_ptr<vexel::DisplayGroup>& petScene() const { return scene_; }
    const std::shared_ptr<PetView>& petView() const { return petView_; }
    const std::shared_ptr<PetController>& petController() const { return petController_; }
    const std::vector<std::shared_ptr<vexel::DisplayNode>>& items() const { return items_; }
    /// The per-frame update: indicators and the scene's drawing order.
    void update();

    void closeDialog() override;
    void onNewElementAdded(const std::string& partName) override;
    void onTouchHeaderObject(vexel::DisplayNode& tapped) override;
    void resizeDialog() override;
    void RotateDlg() override;
    void destructor() override;

private:
    void onOpened();
    /// After a turn of the window: the parts of the other orientation's layout, built anew.
    void relayoutForOrientation();
    /// The pet scene directly above the lowest layout part (the ground), in stage coordinates.
    void seatScene();
    /// Empties the model's items and views and stops listening to it.
    void detachFromModel();
    void buildScene();
    void addPet();
    void addHome();
    void onItemAdded(const std::shared_ptr<vexel::DisplayNode>& item);
    void onItemRemoved(const std::shared_ptr<vexel::DisplayNode>& item);
    void updateIndicators();
    void sortScene();
    TamagotchiRightPanel* rightPanel() const;

    vexel::Rect zone_;
    std::shared_ptr<vexel::DisplayGroup> scene_;
    std::shared_ptr<vexel::ColorQuad> hitArea_;
    std::shared_ptr<TamagotchiModel> model_;
    std::shared_ptr<PetController> petController_;
    std::shared_ptr<PetView> petView_;
    std::unique_ptr<TamagotchiController> itemController_;
    std::vector<std::shared_ptr<vexel::DisplayNode>> items_;
    std::optional<vexel::Point> descriptionPosition_;
    std::vector<vexel::Subscription> modelEvents_;
    FunctionHandle frame_;
    bool opened_ = false;
    /// The orientation the layout in use was read for.
    bool portrait_ = true;
};

}  // namespace nestora
