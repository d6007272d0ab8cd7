#pragma once
// The booster buttons' common base: the frame of the booster, the count and the marks.

#include <string>

#include "game/gui/dialogs/BaseVexelElement.h"
#include "vexel/events/Subscription.h"

namespace nestora {

/// A layout-driven button that shows one booster, pet item or amulet: frame n of its layout
/// shows the n-th booster of the carousel's order, the frames from 7 on also hold pet-item and
/// amulet icons. It writes the player's count into "TEXT_BUSTER_NUM" and, when `enabled` is
/// set, shows the lock, plus, present, green field and bubble marks. It follows the player's
/// count of its own booster ("changeBoosterCount"); a count change makes it enabled exactly
/// when the player's current level lists the booster. While `destructionEnabled` is false the
/// button survives being taken off the display list (a carousel moves it between containers).
/// Until a name is set the button draws nothing.
class BaseBtnBooster : public BaseVexelElement {
public:
    static inline const std::string TEXT_BUSTER_NUM = "TEXT_BUSTER_NUM";
    static inline const std::string ICON_PRESENT = "ICON_PRESENT";
    static inline const std::string BUSTER_LOCK = "BUSTER_LOCK";
    static inline const std::string BUSTER_MINI_LOCK = "BUSTER_MINI_LOCK";
    static inline const std::string BUSTER_GREEN_FIELD = "BUSTER_GREEN_FIELD";
    static inline const std::string BUSTER_PLUS_BODY = "BUSTER_PLUS_BODY";
    static inline const std::string BUBBLE_GREEN = "BUBBLE_GREEN";
    /// The first frame searched for a pet-item or amulet icon (the booster types less one).
    static constexpr int FIRST_ICON_FRAME = 7;

    BaseBtnBooster(std::string key, std::shared_ptr<const nlohmann::json> layout);

    const std::string& boosterName() const { return boosterName_; }
    /// Shows the frame of the name and writes the count text.
    virtual void setBoosterName(const std::string& name);
    bool enabled() const { return enabled_; }
    /// Records the flag and updates the marks (a free booster turns the flag on).
    virtual void setEnabled(bool on);
    bool destructionEnabled() const { return isMustRemove; }
    void setDestructionEnabled(bool on) { isMustRemove = on; }
    void destructor() override;

    /// The frame that shows the name: its place in the carousel's order, or the highest frame
    /// from 7 holding the pet item's or amulet's icon, else 1.
    int frameFor(const std::string& name) const;

protected:
    /// Draws one frame alone (parts of the previous frame go) and stops there.
    void showOnly(int frame);

private:
    void writeCount();
    void onCountChanged(const nlohmann::json& data);
    int lastFrameHolding(const std::string& iconName) const;
    /// The part's visibility, if the part exists.
    void setPartVisible(const std::string& partName, bool visible);
    bool partVisible(const std::string& partName) const;
    void listenToParts();

    std::string boosterName_;
    bool enabled_ = false;
    vexel::Subscription countChanged_;
};

/// The player's count of a booster; 0 for a name the catalogue does not sell as a booster.
int32_t ownedBoosterCount(const std::string& name);

}  // namespace nestora
