#pragma once
// The picture behind the field of a level.

#include <memory>
#include <string>

#include "game/gui/dialogs/BaseVexelDialog.h"
#include "game/gui/dialogs/Bg/AnimationPetBg.h"

namespace nestora {

/// The background of a level's location: plays the layout "MAP_BG" + location number (no
/// orientation form) once to "finish", scaled by the dialog scale, with the layout's origin on
/// its owner's origin. Every part but the walkers (the monitor lizard "VARAN4" and the last
/// part whose name holds "BIRD") moves into one flattened layer drawn as a single batch; the
/// walkers cross now and then (AnimationPetBg) until the first stage resize. Low-end devices
/// get neither walkers nor birds.
class AllBg : public BaseVexelDialog {
public:
    static inline const std::string PREFICS_MAP_BG = "MAP_BG";
    static inline const std::string STATIC_LAYER = "staticLayer";
    static constexpr int GRASS_TILES = 12;
    static constexpr double GRASS_SHIFT = 128;

    /// `key` is "MAP_BG" followed by the location number.
    explicit AllBg(const std::string& key);
    /// The background of a location.
    static std::string keyFor(int location) { return PREFICS_MAP_BG + std::to_string(location); }

    bool elementIsEnabledToAdd(const std::string& partName) override;
    void onNewElementAdded(const std::string& partName) override;
    void setPositionForDialog() override;
    void RotateDlg() override;
    void destructor() override;

    const std::shared_ptr<vexel::DisplayGroup>& staticLayer() const { return staticLayer_; }
    const std::string& birdName() const { return birdName_; }
    /// The walkers, once the show has ended (null without a bird or after a resize).
    AnimationPetBg* walkers() const { return walkers_.get(); }

private:
    void onShown();
    void shiftGrassTiles();
    static bool isWalker(const std::string& partName);

    std::shared_ptr<vexel::DisplayGroup> staticLayer_;
    std::string birdName_;
    std::unique_ptr<AnimationPetBg> walkers_;
    bool isFirstLocation_;
    bool shown_ = false;
};

}  // namespace nestora
