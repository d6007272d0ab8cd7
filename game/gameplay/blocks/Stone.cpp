/*
 * Turns a block record into a stone, checking the kind of each colour and multiplier value before
 * using it, then fills the strategy and animation slots. Colour is held twice: color_ chooses the
 * picture and the burst clip, while colors_ is what isEqualByColors() compares. setColor()
 * rewrites both, and changeColor() leaves the work to recolourWithShine(). Multipliers from the
 * record and from later calls go through setMultiply(), so the amulet rule covers both.
 */
#include "game/gameplay/blocks/Stone.h"

#include <algorithm>
#include <cmath>

#include "game/AssetLib.h"
#include "game/config/AmuletType.h"
#include "game/config/AnimationType.h"
#include "game/figures/UserAmuletes.h"
#include "game/gameplay/algorithms/Deleting/DeletingAlgorithm.h"
#include "game/gameplay/algorithms/Finding/FindingForBlockAlgorithm.h"
#include "game/gameplay/algorithms/Losting/LostingAlgorithm.h"
#include "game/gameplay/algorithms/MovingDown/MovingBottomAlgorithm.h"
#include "game/gameplay/algorithms/MovingLeft/MovingLeftAlgorithm.h"
#include "game/gameplay/blocks/ColourRecord.h"
#include "game/gui/game/ActionTween.h"
#include "game/mobile/Config.h"
#include "game/utils/GameUtils.h"
#include "vexel/display/ColorQuad.h"

namespace nestora {

namespace {
constexpr int TWEEN = AnimationType::FROM_TWEEN;
std::unique_ptr<BlockAnimation> tween(const std::string& name) {
    return std::make_unique<BlockAnimation>(name, TWEEN, 0, 0, false);
}
}  // namespace

std::unique_ptr<BlockAnimation> Stone::destroyMovie(const std::string& color) {
    // The colour is part of the clip's name, so a clip made for one colour cannot serve another
    // and has to be rebuilt on a recolour.
    return std::make_unique<BlockAnimation>("BLOCK_" + color + "_DESTROY", AnimationType::FROM_MOVIE, -70,
                                            -30, false);
}

Stone::Stone(const nlohmann::json& record) {
    setDeletingAvailable(std::vector<std::string>{"ball", "spring", "bomb", "rocket", "stone", "lost", "egg",
                                                  "rainbow", "pick", "petard", "stone_many_colors"});
    // A record that is not an object is replaced by an empty one, because value() throws on other
    // JSON kinds; the stone then gets type "stone", no colour and multiplier 1.
    const nlohmann::json r = record.is_object() ? record : nlohmann::json::object();
    Block::setType(r.value("type", std::string("stone")));
    if (r.contains("color") && r["color"].is_string()) color_ = r["color"].get<std::string>();
    if (r.contains("colors") && r["colors"].is_array())
        for (const auto& c : r["colors"])
            if (c.is_string()) colors_.push_back(c.get<std::string>());
    int32_t m = 1;
    // Fractions are floored and large numbers capped before the cast, which keeps the result
    // within 32 bits: 2.7 gives 2 and 5e12 gives 1000000000. Text, or a number not above 1, leaves
    // 1.
    if (r.contains("multiply") && r["multiply"].is_number() && r["multiply"].get<double>() > 1)
        m = static_cast<int32_t>(std::min(1e9, std::floor(r["multiply"].get<double>())));
    setMultiply(m);

    deleting = std::make_unique<DeletingAlgorithm>();
    movingBottom = std::make_unique<MovingBottomAlgorithm>();
    movingLeft = std::make_unique<MovingLeftAlgorithm>();
    losting = std::make_unique<LostingAlgorithm>();
    finding = std::make_unique<FindingForBlockAlgorithm>();

    downAnimation = tween(ActionTween::USUAL_DOWN_ANIMATION);
    fallFromTopAnimation = tween(ActionTween::USUAL_DOWN_ANIMATION);
    leftAnimation = tween(ActionTween::USUAL_LEFT_ANIMATION);
    // This must come after color_ has been read from the record, since the name is fixed when the
    // clip is created.
    deleteAnimation = destroyMovie(color_);
    lostAnimation = tween(ActionTween::LOST_ANIMATION);
    jellyAnimation = tween(ActionTween::JELLY_ANIMATION);
}

void Stone::setColor(const std::string& color) {
    color_ = color;
    // The list shrinks to this one colour, so the earlier entries no longer take part in matching.
    // The redraw waits until the colour and both clips are replaced.
    colors_ = {color};
    deleteAnimation = destroyMovie(color);
    lostAnimation = destroyMovie(color);
    redraw();
}

bool Stone::isEqualByColors(const std::vector<std::string>& list) const {
    return ColourRecord::shareAColour(colors_, list);
}

void Stone::changeColor(const std::string& color) {
    recolourWithShine(color);
}

void Stone::setMultiply(int32_t value) {
    // The amulet is asked only at the moment of setting, so a stored value does not change when
    // ownership does. Values other than 2 pass through as given.
    if (value == 2 && UserAmuletes::ownsAmulet(AmuletType::PROSPERITY)) value = 3;
    multiply_ = value;
    redraw();
}

void Stone::setBrightness(double value) {
    brightness_ = value;
    // Brightness dims through alpha: 0 gives 1, 0.5 gives 0.75 and 1 gives 0.5.
    setAlpha(1 - 0.5 * value);
}

void Stone::simpleGraphics() {
    addChild(std::make_shared<vexel::ColorQuad>(Config::CELL_SIZE - 1, Config::CELL_SIZE - 1,
                                                GameUtils::getColor(color_)));
}

void Stone::fineGraphics() {
    // A static clip takes over the whole drawing, so neither the cube nor the multiplier mark is
    // added in that case.
    if (staticAnimation) {
        staticAnimation->execute(self());
        return;
    }
    addChild(AssetLib::getElementByKey(AssetLib::BLOCK_CUBE, color_));
    if (multiply_ <= 1) return;
    auto mark = AssetLib::getElementByKey(AssetLib::BLOCK_X, multiply_);
    // The container's size is read after the cube was added, so the mark is centred on the cube;
    // adding them in the other order would break this. Flooring keeps whole coordinates: with
    // widths 70 and 25 the x is 22, not 22.5.
    mark->setPosition(std::floor((graphicsContainer->width() - mark->width()) / 2),
                      std::floor((graphicsContainer->height() - mark->height()) / 2));
    addChild(mark);
}

void Stone::destructor() {
    Block::destructor();
    colors_.clear();
}

}  // namespace nestora
