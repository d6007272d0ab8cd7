#pragma once
// An item lying on the pet scene: the home, a food or a toy.

#include <string>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"

namespace vexel {
class TouchEvent;
}

namespace nestora {

/// A pet item: a container of its pictures at the item's place on the pet scene, standing for a
/// booster (none for the home). The player drags it while the pet is awake; on each display
/// frame of a drag it follows the pointer inside the nursery's action zone, axis by axis. Leaving
/// the stage ends the drag and drops every listener it holds, the stage's included.
class PetItemBase : public vexel::DisplayGroup {
public:
    PetItemBase();
    ~PetItemBase() override;

    /// The booster name the item stands for; empty for the home.
    std::string boosterType() const { return boosterType_; }
    bool isDragging() const { return dragging_; }

protected:
    explicit PetItemBase(std::string boosterType);
    /// Adds the GUI picture of that name at half size, centred on the item's origin.
    void initGraphics(const std::string& pictureName);

private:
    void onOwnTouch(const vexel::TouchEvent& event);
    void onStageTouch(const vexel::TouchEvent& event);
    void followPointer();
    void dropListeners();

    std::string boosterType_;
    bool dragging_ = false;
    double pointerX_ = 0;
    double pointerY_ = 0;
    vexel::Subscription ownTouches_;
    vexel::Subscription stageTouches_;
    vexel::Subscription removed_;
    vexel::Subscription frames_;
};

}  // namespace nestora
