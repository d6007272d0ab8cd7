#include "game/tamagotchi/view/elements/TamagotchiActionZone.h"

#include <algorithm>
#include <cmath>

#include "game/mobile/Config.h"

namespace nestora {

TamagotchiActionZone::TamagotchiActionZone() : OneLayoutElement("PITOMNIK_ACTIONZONE") {
    setPositionForDialog();
}

double TamagotchiActionZone::groundScale(double w, double h) {
    if (w < 1024 && h < 1024) return std::max(h / Config::DEFAULT_H_SIZE, w / Config::DEFAULT_W_SIZE);
    return std::max(h / 1024, w / 1024);
}

void TamagotchiActionZone::setPositionForDialog() {
    OneLayoutElement::setPositionForDialog();
    setPosition(-std::floor(Config::stageWidth / 2), -std::floor(Config::stageHeight / 2));
    setScale(groundScale(Config::stageWidth, Config::stageHeight));
}

// Every pass places the parts from the layout again, so the tiles' shift is applied after it:
// the ground is moved once relative to its layout, however often it is drawn.
void TamagotchiActionZone::tick() {
    OneLayoutElement::tick();
    if (!layout() || isDestroyed()) return;
    for (const FramePart& entry : layout()->frame(1)) {
        if (entry.name.rfind("TEXTURE1__", 0) != 0) continue;
        if (auto tile = part(entry.name)) tile->setPosition(entry.X - TILE_SHIFT, entry.Y - TILE_SHIFT);
    }
}

}  // namespace nestora
