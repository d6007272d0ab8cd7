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

void TamagotchiActionZone::onShown() {
    if (tilesMoved_) return;
    tilesMoved_ = true;
    for (int i = 1; i <= TILES; ++i) {
        if (auto tile = part("TEXTURE1__" + std::to_string(i)))
            tile->setPosition(tile->x() - TILE_SHIFT, tile->y() - TILE_SHIFT);
    }
}

}  // namespace nestora
