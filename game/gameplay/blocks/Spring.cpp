/*
 * Reads a colour and an orientation from the record and derives from them the finding strategy and
 * the names of two clips. A colour outside the list of drawn ones gets neither clip, and the
 * picture kept in img_ is what fineGraphics() offers. That picture is created on the first fine
 * drawing, reused by later ones and released in destructor().
 */
#include "game/gameplay/blocks/Spring.h"

#include <algorithm>

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/config/SoundNames.h"
#include "game/config/StoneColor.h"
#include "game/gameplay/algorithms/Finding/FindingForVerticalSpringAlgorithm.h"
#include "game/gui/fabrics/GameElementCreater.h"
#include "game/gui/game/ActionTween.h"
#include "game/gui/game/BusterPrujinkaStatic.h"
#include "game/mobile/Config.h"
#include "game/utils/Log.h"
#include "game/utils/SoundManager.h"

namespace nestora {

Spring::Spring(const nlohmann::json& record) {
    Block::setType(BlockType::SPRING);
    setDeletingAvailable(std::vector<std::string>{"spring", "bomb", "rocket", "petard", "pick", "lost"});
    // A record that is no object, or has no string "color", leaves color_ empty and the spring
    // horizontal.
    if (record.is_object()) {
        if (auto c = record.find("color"); c != record.end() && c->is_string())
            color_ = c->get<std::string>();
        if (auto p = record.find("param");
            p != record.end() && p->is_string() && p->get<std::string>() == "vertical")
            springType_ = VERTICAL;
    }
    useUsualStrategies();
    // This assignment follows useUsualStrategies() so that the spring's own finding is the one
    // left in the slot.
    if (springType_ == VERTICAL)
        finding = std::make_unique<FindingForVerticalSpringAlgorithm>();
    else
        finding = std::make_unique<FindingForSpringAlgorithm>();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_FALL_FROM_TOP_ANIMATION);
    const bool vertical = springType_ == VERTICAL;
    // Both clip names are a prefix plus the colour, so they name something usable only for the
    // colours listed below.
    const std::string active = (vertical ? GameElementCreater::BUSTER_PRUJINKA_VERTICAL_ACTIVE_
                                         : GameElementCreater::BUSTER_PRUJINKA_ACTIVE_) +
                               color_;
    const std::string still = (vertical ? GameElementCreater::BUSTER_PRUJINKA_VERTICAL_STATIC_
                                        : GameElementCreater::BUSTER_PRUJINKA_STATIC_) +
                              color_;
    const std::vector<std::string> drawn = {StoneColor::RED, StoneColor::YELLOW, StoneColor::PINK,
                                            StoneColor::GREEN, StoneColor::BLUE};
    if (std::find(drawn.begin(), drawn.end(), color_) == drawn.end()) {
        // A colour without clips is drawn as its plain marshmallow (or the error picture).
        Log::add("[Spring] no clips for the colour " + color_);
        // Strategies and move slots are already filled at this point, so a spring without clips
        // keeps them and lacks only the two clip slots set below.
        return;
    }
    staticAnimation = clipSlot(still, AnimationType::FROM_JSON, 35, 35, true);
    // The active clip lays itself out around the stage centre: this offset counts it from the cell.
    deleteAnimation = clipSlot(active, AnimationType::FROM_JSON, Config::stageWidth / 2.0,
                               Config::stageHeight / 2.0, false);
}

void Spring::setColor(const std::string& color) {
    color_ = color;
    redraw();
}

void Spring::playDestroyAnimation(nlohmann::json params) {
    // The parameters are moved into the base call and must not be read after it.
    Block::playDestroyAnimation(std::move(params));
    SoundManager::playSound(SoundNames::USE_MARSHMELOW);
}

void Spring::simpleGraphics() {
    drawSquare(0x333333);
}

void Spring::fineGraphics() {
    // Redraws add the same node again instead of asking the library for a new one.
    if (!img_) img_ = AssetLib::getElementByKey(AssetLib::MARSHMELOW, color_);
    addChild(img_);
}

std::shared_ptr<vexel::DisplayNode> Spring::getGraphic() {
    // The clip's own image is returned only if there is a static clip, it is of the expected class
    // and its image exists; failing one of these, the base graphic is used.
    if (staticAnimation)
        if (auto clip = std::dynamic_pointer_cast<BusterPrujinkaStatic>(staticAnimation->animation());
            clip && clip->image)
            return clip->image;
    return Block::getGraphic();
}

void Spring::destructor() {
    // The picture may be null if fine drawing never ran. It is detached before the pointer is
    // dropped, since the parent could otherwise keep it on show.
    if (img_) img_->removeFromParent(true);
    img_.reset();
    Block::destructor();
}

}  // namespace nestora
