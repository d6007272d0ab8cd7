#pragma once
// The picture of one location, placed from frame 1 of its layout.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

class Map;
class BaseAnimal;
class BaseVexelDialog;

/// Places the parts of the layout "LEVEL" + the location into `dialog` (a sprite at the tile's
/// centre): road points, the lizard-and-frog group and the road from the element factory, the
/// location's animals from the animal factory, every other part as a still atlas picture.
/// Locations beyond the player's own above location 3 get nothing.
class MapTileGraphics : public vexel::DisplayGroup {
public:
    static inline const std::vector<std::string> _FROM_ELEMENTS{"ROAD_POINT", "MAP_VARAN_FROG"};
    /// The bases the animal factory builds in a location (none beyond the table).
    static const std::vector<std::string>& animalsOf(int32_t location);

    MapTileGraphics(int32_t location, const Map& map);

    /// Reads the layout once (nothing for a far location).
    void init();
    /// Places the parts not placed yet.
    void updateVisibility();
    /// Removes every placed part; the layout stays read.
    void clear();
    void stopReels();
    void startReels();
    void resizeElement();

    const std::shared_ptr<vexel::DisplayGroup>& dialog() const { return dialog_; }
    bool graphicsInitiated() const { return graphicsInitiated_; }
    const std::set<std::string>& addedSprites() const { return addedSprites_; }

private:
    bool isFar() const;
    std::shared_ptr<vexel::DisplayNode> build(const std::string& name, const std::string& base);
    void place(const std::string& name, const nlohmann::json& placement);
    void configureRoadPoint(vexel::DisplayNode& point, const std::string& wrapperName);

    int32_t location_;
    std::shared_ptr<vexel::DisplayGroup> dialog_;
    nlohmann::json data;
    bool graphicsInitiated_ = false;
    std::set<std::string> addedSprites_;
    std::vector<std::weak_ptr<BaseVexelDialog>> addedDialogs;
    std::vector<std::weak_ptr<BaseAnimal>> addedBird;
};

}  // namespace nestora
