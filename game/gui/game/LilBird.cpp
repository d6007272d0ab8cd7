#include "game/gui/game/LilBird.h"

#include "game/AssetLib.h"

namespace nestora {

LilBird::LilBird(std::string birdName, bool cage) : birdName_(std::move(birdName)), cage_(cage) {
    bird_ = AssetLib::getBird(birdName_);
    if (!bird_) return;
    bird_->setPosition((WIDTH - bird_->width()) / 2, (HEIGHT - bird_->height()) / 2);
    bird_->play();
    addChild(bird_);
}

void LilBird::destructor() {
    if (bird_) bird_->stop();
    bird_.reset();
    removeChildren(0, -1, true);
}

}  // namespace nestora
