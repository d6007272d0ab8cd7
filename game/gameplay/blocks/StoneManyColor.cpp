/*
 * Keeps a colour list in two forms, colors_ with repeats and distinct_ without, and
 * rememberColours() refills them together. The clips are described by a JSON text made from
 * colors_, so the list has to be stored before a clip is built, both in the constructor and in
 * setColor(). Reading color() uses the gameplay random source, so callers that need one steady
 * colour must keep the value they got.
 */
#include "game/gameplay/blocks/StoneManyColor.h"

#include <algorithm>

#include "game/AssetLib.h"
#include "game/config/AnimationType.h"
#include "game/config/BlockType.h"
#include "game/gameplay/algorithms/Finding/FindingForManyColorsBlockAlgorithm.h"
#include "game/gameplay/blocks/ColourRecord.h"
#include "game/gui/game/ActionTween.h"
#include "game/mobile/Config.h"
#include "game/utils/GameRandom.h"
#include "game/utils/GameUtils.h"

namespace nestora {

namespace {
// color() returns a reference, so its answer for an empty list needs a string that outlives the
// call.
const std::string NO_COLOUR;
constexpr int CONSTRUCT = AnimationType::CONSTRUCT_BLOCKS;
}  // namespace

StoneManyColor::StoneManyColor(const nlohmann::json& record) {
    Block::setType(BlockType::STONE_MANY_COLORS);
    setDeletingAvailable(std::vector<std::string>{"ball", "spring", "bomb", "rocket", "stone", "lost", "egg",
                                                  "rainbow", "pick", "petard", "stone_many_colors"});
    rememberColours(ColourRecord::of(record).colors);
    useUsualStrategies();
    finding = std::make_unique<FindingForManyColorsBlockAlgorithm>();
    useUsualMoveSlots(ActionTween::LOST_ANIMATION, ActionTween::USUAL_DOWN_ANIMATION);
    jellyAnimation = tweenSlot(ActionTween::JELLY_ANIMATION);
    deleteAnimation = clipSlot(describe("DESTROY"), CONSTRUCT, 35, 38, false);
    staticAnimation = clipSlot(describe("STATIC"), CONSTRUCT, 35, 38, true);
}

void StoneManyColor::rememberColours(std::vector<std::string> list) {
    colors_ = std::move(list);
    // Clearing first drops the colours of the former list. A list of red, blue, red then leaves
    // red, blue here.
    distinct_.clear();
    for (const auto& c : colors_)
        if (std::find(distinct_.begin(), distinct_.end(), c) == distinct_.end()) distinct_.push_back(c);
}

std::string StoneManyColor::describe(const std::string& kind) const {
    // For red and blue with kind STATIC the text is {"params":["red","blue"],"type":"STATIC"};
    // repeats and order are carried over from colors_.
    return nlohmann::json{{"type", kind}, {"params", colors_}}.dump();
}

const std::string& StoneManyColor::color() const {
    if (colors_.empty()) return NO_COLOUR;
    const auto pick =
        static_cast<size_t>(GameRandom::gameplay().unit() * static_cast<double>(colors_.size()));
    // With three colours a draw of 0.5 gives 1.5, cut to index 1. The bound keeps the index at 2
    // even if the draw were to reach 1.
    return colors_[std::min(pick, colors_.size() - 1)];
}

void StoneManyColor::setColor(const std::string& color) {
    // The number of entries is kept, so three colours become three copies and distinct_ holds one.
    // The copies are made before the old list is replaced, so the argument may refer to one of its
    // entries.
    rememberColours(std::vector<std::string>(colors_.size(), color));
    // The old static clip is torn down before its slot is overwritten, while it can still be
    // reached.
    if (staticAnimation) staticAnimation->destructor();
    staticAnimation = clipSlot(describe("STATIC"), CONSTRUCT, 35, 35, true);
    deleteAnimation = clipSlot(describe("DESTROY"), CONSTRUCT, 35, 35, false);
    lostAnimation = clipSlot(describe("DESTROY"), CONSTRUCT, 35, 35, false);
    redraw();
}

bool StoneManyColor::isEqualByColors(const std::vector<std::string>& list) const {
    return ColourRecord::shareAColour(colors_, list);
}

void StoneManyColor::changeColor(const std::string& color) {
    recolourWithShine(color);
}

void StoneManyColor::simpleGraphics() {
    // The first entry is used rather than color(), so a redraw shows the same colour each time and
    // takes no random draw.
    drawSquare(GameUtils::getColor(colors_.empty() ? std::string() : colors_.front()));
}

void StoneManyColor::fineGraphics() {
    // The plain cube is only a fallback for a stone without a static clip.
    if (staticAnimation) return;
    addChild(
        AssetLib::getElementByKey(AssetLib::BLOCK_CUBE, colors_.empty() ? std::string() : colors_.front()));
}

void StoneManyColor::destructor() {
    Block::destructor();
    colors_.clear();
    distinct_.clear();
}

}  // namespace nestora
