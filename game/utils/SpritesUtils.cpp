/*
 * Walks the display tree to find nodes, set flags, and work out scales and coordinates, and draws
 * nodes or the stage into pixel buffers. The snapshot functions need the shared painter to be set
 * first, and those that use the stage read it from Config::vexelStage at each call, giving an
 * empty result or doing nothing while it is missing. A Ctrl-touch on the stage joins several
 * parts: the listener stores a parent trace in lastTrace_, then starts a blink that reschedules
 * itself through the shared Animator. The tracing text is built by the local helpers typeName and
 * label.
 */
#include "game/utils/SpritesUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>

#include "game/mobile/Config.h"
#include "game/utils/Input.h"
#include "game/utils/LogText.h"
#include "vexel/animation/Animator.h"
#include "vexel/display/ColorQuad.h"
#include "vexel/display/ImageNode.h"
#include "vexel/display/Stage.h"
#include "vexel/events/EventType.h"
#include "vexel/events/TouchEvent.h"
#include "vexel/platform/sdl/RenderTarget.h"
#include "vexel/runtime/TestReset.h"

namespace nestora {

// Two passes keep a near match ahead of a deep one: if the first child holds a matching grandchild
// and the second child matches itself, the second child is returned. A child that is no group
// turns into a null container in the recursive call, which ends that branch.
std::shared_ptr<vexel::DisplayNode> SpritesUtils::getDescendantByName(const vexel::DisplayGroup* container,
                                                                      const std::string& name) {
    if (!container) return nullptr;
    const auto children = container->children();
    for (const auto& child : children)
        if (child->name() == name) return child;
    for (const auto& child : children) {
        if (auto match = getDescendantByName(dynamic_cast<const vexel::DisplayGroup*>(child.get()), name))
            return match;
    }
    return nullptr;
}

// The name test is made on children before descending, so the node passed in by the caller gets
// the flag even if its own name holds "TEXT". An unnamed child is followed like the others.
void SpritesUtils::setTouchableRecursive(vexel::DisplayNode* node, bool flag) {
    if (!node) return;
    node->setTouchable(flag);
    auto* group = dynamic_cast<vexel::DisplayGroup*>(node);
    if (!group) return;
    const auto children = group->children();
    for (const auto& child : children) {
        if (!child->name().empty() && child->name().find("TEXT") != std::string::npos) continue;
        setTouchableRecursive(child.get(), flag);
    }
}

// Scales are multiplied on the way up, so a node at 0.5 in a parent at 2 gives 1. An ancestor that
// is not on the parent chain is never met, and the product then runs to the root.
vexel::Point SpritesUtils::getScaleRecursive(const vexel::DisplayNode* node,
                                             const vexel::DisplayNode* ancestor) {
    vexel::Point scale{1, 1};
    for (const vexel::DisplayNode* n = node; n && n != ancestor; n = n->parent()) {
        scale.x *= n->scaleX();
        scale.y *= n->scaleY();
    }
    return scale;
}

vexel::Point SpritesUtils::fromOneCoordinateSpaceToAnother(vexel::Point point,
                                                           const vexel::DisplayNode* source,
                                                           const vexel::DisplayNode* target) {
    // A null source means the point is already global. Without a target or a stage to stand in for
    // it, the global point is returned unconverted.
    const vexel::Point global = source ? source->localToGlobal(point) : point;
    if (!target) target = Config::vexelStage.get();
    return target ? target->globalToLocal(global) : global;
}

namespace {

std::string typeName(const vexel::DisplayNode& node) {
    // Mangled names still tell the kinds apart in a debugging console; strip the length
    // digits of the common "N5vexel9ColorQuadE" shape for readability.
    std::string raw = typeid(node).name();
    std::string out;
    std::size_t i = 0;
    if (!raw.empty() && raw[0] == 'N') ++i;
    while (i < raw.size() && raw[i] != 'E') {
        std::size_t len = 0;
        while (i < raw.size() && raw[i] >= '0' && raw[i] <= '9')
            len = len * 10 + static_cast<std::size_t>(raw[i++] - '0');
        // A part that does not start with a length, or whose length runs past the end, is not the
        // simple shape, so the whole raw name is returned. This also keeps the loop from standing
        // still when no digit was consumed.
        if (len == 0 || i + len > raw.size()) return raw;
        if (!out.empty()) out += "::";
        out += raw.substr(i, len);
        i += len;
    }
    return out.empty() ? raw : out;
}

// An index below 0 marks an ancestor that was pulled in by the climb and not given by the caller,
// so it gets no "<index>" prefix.
std::string label(const vexel::DisplayNode& node, int index) {
    std::string s;
    if (index >= 0) s += "<" + std::to_string(index) + "> ";
    s += "[object " + typeName(node) + "]";
    s += " \"" + node.name() + "\"";
    s += " (" + LogText::number(node.x()) + ", " + LogText::number(node.y()) + ")";
    s += " [" + LogText::number(node.width()) + ", " + LogText::number(node.height()) + "]";
    s += " {" + LogText::number(node.scaleX()) + ", " + LogText::number(node.scaleY()) + "}";
    s += node.touchable() ? " (+)" : " (-)";
    return s;
}

}  // namespace

// Builds parent-to-children links for the given nodes in a map, then prints each root's tree depth
// first. A node a inside b inside the stage gives the stage's line, then b after "|  ", then a
// after "|  |  " with "<0>".
std::string SpritesUtils::traceParentsTree(const std::vector<const vexel::DisplayNode*>& nodes) {
    struct TreeNode {
        int index = -1;
        std::vector<const vexel::DisplayNode*> children;
    };
    std::map<const vexel::DisplayNode*, TreeNode> forest;
    std::vector<const vexel::DisplayNode*> roots;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const vexel::DisplayNode* node = nodes[i];
        if (!node) continue;
        // The index is the position in the input, so null entries use up a number, and a node
        // given twice keeps its first one.
        if (forest[node].index < 0) forest[node].index = static_cast<int>(i);
        // Climb until an ancestor already in the forest, linking each step once.
        for (const vexel::DisplayNode* n = node;;) {
            const vexel::DisplayNode* parent = n->parent();
            if (!parent) {
                if (std::find(roots.begin(), roots.end(), n) == roots.end()) roots.push_back(n);
                break;
            }
            // This has to be read before forest[parent] below, because operator[] inserts the
            // missing key and the parent would then count as known. A known parent already has its
            // own path to a root, so the climb can end there.
            const bool known = forest.count(parent) != 0;
            auto& siblings = forest[parent].children;
            if (std::find(siblings.begin(), siblings.end(), n) == siblings.end()) siblings.push_back(n);
            if (known) break;
            n = parent;
        }
    }
    std::string out;
    // A lambda cannot name itself, so it receives itself as the first argument in order to
    // recurse.
    auto walk = [&](auto&& self, const vexel::DisplayNode* n, const std::string& indent) -> void {
        out += indent + label(*n, forest[n].index) + "\n";
        for (const auto* child : forest[n].children) self(self, child, indent + "|  ");
    };
    for (const auto* root : roots) walk(walk, root, "");
    return out;
}

std::optional<vexel::PixelBuffer> SpritesUtils::screenShot() {
    auto stage = Config::vexelStage;
    if (!painter || !stage) return std::nullopt;
    const int w = static_cast<int>(stage->stageWidth());
    const int h = static_cast<int>(stage->stageHeight());
    auto target = vexel::RenderTarget::create(*painter, w, h);
    if (!target) return std::nullopt;
    vexel::PixelBuffer pixels = target->drawToPixels([&](vexel::Painter& p) {
        p.drawRect(vexel::Matrix{}, {0, 0, static_cast<double>(w), static_cast<double>(h)}, nullptr,
                   stage->color(), 1);
        stage->render(p);
    });
    // Pixels are four bytes with alpha last, so starting at 3 and stepping by 4 touches alpha
    // alone and makes the picture opaque.
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    return pixels;
}

std::optional<vexel::PixelBuffer> SpritesUtils::copyAsBitmapData(vexel::DisplayNode* node, bool flag,
                                                                 uint32_t fillArgb) {
    if (!painter || !node) return std::nullopt;
    const vexel::Rect bounds = node->getBounds(nullptr);
    // Rounding up keeps a partly covered edge: bounds 10.2 wide give 11 pixels. A node with empty
    // bounds yields no picture.
    const int w = static_cast<int>(std::ceil(bounds.width));
    const int h = static_cast<int>(std::ceil(bounds.height));
    if (w <= 0 || h <= 0) return std::nullopt;
    auto target = vexel::RenderTarget::create(*painter, w, h);
    if (!target) return std::nullopt;
    // The node keeps its own transform; only the whole is moved so its bounds start at 0, 0.
    vexel::Matrix toTarget =
        node->parent() ? node->parent()->transformationMatrixTo(nullptr) : vexel::Matrix{};
    // Subtracting the origin of the bounds brings their corner to 0, 0; with bounds starting at x
    // = 30, everything is drawn 30 further left. The parent's matrix and the bounds are both
    // requested with nullptr as the space, and they must stay in the same one for this to hold.
    toTarget.tx -= bounds.x;
    toTarget.ty -= bounds.y;
    return target->drawToPixels([&](vexel::Painter& p) {
        // The top byte is the fill's alpha: 0x80FF0000 gives 128 / 255, about 0.5, over red. At
        // alpha 0, as in the default, no rectangle is drawn.
        const double fillAlpha = static_cast<double>(fillArgb >> 24) / 255.0;
        if (fillAlpha > 0)
            p.drawRect(vexel::Matrix{}, {0, 0, static_cast<double>(w), static_cast<double>(h)}, nullptr,
                       fillArgb & 0xFFFFFF, fillAlpha);
        node->render(p, toTarget, 1);
    });
}

// The new image gets no position here, and its picture begins at the corner of the node's bounds,
// so a caller who wants it over the node must place it.
std::shared_ptr<vexel::ImageNode> SpritesUtils::copyAsImage(vexel::DisplayNode* node, bool flag,
                                                            uint32_t fillArgb) {
    auto pixels = copyAsBitmapData(node, flag, fillArgb);
    if (!pixels) return nullptr;
    return std::make_shared<vexel::ImageNode>(vexel::Texture::fromPixels(std::move(*pixels), "copyAsImage"));
}

// The stage must exist by this call, otherwise nothing is registered. The subscription is kept in
// stageClicks_ so that resetForTests can end the listening.
void SpritesUtils::initStageClick() {
    auto stage = Config::vexelStage;
    if (!stage) return;
    stageClicks_ = stage->addEventListener(vexel::EventType::Touch, [](vexel::Event& e) {
        auto* touch = dynamic_cast<vexel::TouchEvent*>(&e);
        if (!touch || touch->touches().empty()) return;
        const vexel::Touch& first = touch->touches().front();
        if (!first.target || first.phase != vexel::TouchPhase::Began || !Input::kd("CONTROL")) return;
        lastTrace_ = traceParentsTree({first.target.get()});
        blink(first.target);
    });
}

void SpritesUtils::blink(const std::shared_ptr<vexel::DisplayNode>& target) {
    auto stage = Config::vexelStage;
    if (!target || !stage) return;
    // Bounds are taken in the stage's space because the cover is added to the stage, not to the
    // node's parent.
    const vexel::Rect r = target->getBounds(stage.get());
    auto cover = std::make_shared<vexel::ColorQuad>(r.width, r.height, 0xFF0000);
    cover->setPosition(r.x, r.y);
    cover->setAlpha(0.6);
    cover->setTouchable(false);
    blinkStep(target, cover, 5);
}

// Runs one step of the blink and books the next 250 ms later. Started at 5, it shows the cover at
// 5, 3 and 1 and removes it at 4, 2 and 0; step 0 books nothing and leaves the node visible.
void SpritesUtils::blinkStep(const std::weak_ptr<vexel::DisplayNode>& weakTarget,
                             const std::shared_ptr<vexel::DisplayNode>& cover, int count) {
    auto target = weakTarget.lock();
    auto stage = Config::vexelStage;
    // The pending call holds the target weakly, so a blink does not keep a discarded node alive.
    // If it is gone by now, the cover has to be taken off here, as no further step follows.
    if (!target || !stage) {
        cover->removeFromParent();
        return;
    }
    // Odd counts show the cover and hide the node, even ones the other way round.
    if (count % 2 == 1) {
        stage->addChild(cover);
        target->setVisible(false);
    } else {
        cover->removeFromParent();
        target->setVisible(true);
    }
    if (count > 1 || count % 2 == 1) {
        vexel::Animator::shared().delayCall(
            [weakTarget, cover, count] { blinkStep(weakTarget, cover, count - 1); }, 250);
    }
}

void SpritesUtils::resetForTests() {
    stageClicks_.reset();
    lastTrace_.clear();
}

namespace {
// Constructed during static initialisation, it hands resetForTests to the test reset under the
// Services stage. The painter is not part of that reset.
const vexel::TestReset resetsSpritesUtils{vexel::ResetStage::Services, &SpritesUtils::resetForTests};
}  // namespace

}  // namespace nestora
