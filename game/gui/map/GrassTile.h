#pragma once
// The opaque grass under one location tile.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "vexel/display/DisplayGroup.h"

namespace nestora {

class Map;

/// Four rows of six 256-pixel images of "TEXTURE" + the location, drawn without blending and
/// flattened; a row exists only while it is on screen. Beyond the player's location only
/// locations 1 and 2 get grass.
class GrassTile : public vexel::DisplayGroup {
public:
    static constexpr int32_t countX = 6;
    static constexpr int32_t countY = 4;
    static constexpr int32_t textureSize = 256;

    GrassTile(int32_t location, const Map& map);

    void init() {}
    /// Adds the rows that came on screen and removes those that left.
    void redraw();
    /// Removes every image.
    void clear();
    bool hasRow(int32_t row) const { return !addedLines[static_cast<size_t>(row)].empty(); }

private:
    void addRow(int32_t row);
    void removeRow(int32_t row);

    int32_t location_;
    const Map& map_;
    int32_t locUpperY;
    std::array<std::vector<std::shared_ptr<vexel::DisplayNode>>, countY> addedLines;
};

}  // namespace nestora
