/*
 * Lays grass images under one location and keeps just the rows that the map reports as on screen.
 * redraw compares each row's place on the map with that report and adds or removes whole rows. The
 * group is unflattened around each change and flattened again while it has images.
 */
#include "game/gui/map/GrassTile.h"

#include "game/AssetLib.h"
#include "game/figures/User.h"
#include "game/gui/map/Map.h"
#include "game/mobile/Config.h"
#include "vexel/display/Painter.h"

namespace nestora {

GrassTile::GrassTile(int32_t location, const Map& map)
    : location_(location), map_(map), locUpperY(map.getLocationUpperY(location)) {
    clear();
}

void GrassTile::redraw() {
    // Without a user the player counts as being in location 1.
    const int32_t playerLocation = Config::iam ? Config::iam->loc() : 1;
    if (playerLocation < location_ && location_ > 2) return;
    for (int32_t row = 0; row < countY; ++row) {
        // The test needs map coordinates while images are placed within the tile: with an upper
        // edge of 3072, row 2 is tested from 3584 to 3840 but stands at 512.
        const int32_t upper = locUpperY + row * textureSize;
        const bool onScreen = map_.mustBeOnScreen(upper, upper + textureSize);
        if (onScreen && !hasRow(row))
            addRow(row);
        else if (!onScreen && hasRow(row))
            removeRow(row);
    }
}

void GrassTile::addRow(int32_t row) {
    unflatten();
    auto& images = addedLines[static_cast<size_t>(row)];
    for (int32_t column = 0; column < countX; ++column) {
        auto image = AssetLib::createGrassTile(location_);
        image->setBlendMode(vexel::BlendMode::None);
        image->setPosition(column * textureSize, row * textureSize);
        addChild(image);
        images.push_back(image);
    }
    flatten();
}

void GrassTile::removeRow(int32_t row) {
    unflatten();
    for (auto& image : addedLines[static_cast<size_t>(row)]) {
        removeChild(image.get());
        image->dispose();
    }
    addedLines[static_cast<size_t>(row)].clear();
    if (numChildren() > 0) flatten();
}

// Empty rows may be passed to removeRow, which then finds no image to take.
void GrassTile::clear() {
    unflatten();
    for (int32_t row = 0; row < countY; ++row) removeRow(row);
    unflatten();
}

}  // namespace nestora
