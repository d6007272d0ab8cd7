#pragma once
// Searches, flags, scales and coordinates on the display list, shared by screens and effects.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vexel/display/DisplayGroup.h"
#include "vexel/events/Subscription.h"
#include "vexel/geom/Geometry.h"
#include "vexel/textures/Texture.h"

namespace vexel {
class ImageNode;
class SdlPainter;
}  // namespace vexel

namespace nestora {

/// Static helpers over the display tree. Children are visited in index order.
class SpritesUtils final {
public:
    SpritesUtils() = delete;

    /// The first node of type T below the container: a match among the direct children
    /// beats any deeper one; otherwise each child container is searched in turn.
    template <class T>
    static std::shared_ptr<T> getRecursiveChildByType(const vexel::DisplayGroup* container) {
        if (!container) return nullptr;
        const auto children = container->children();  // a copy: the count is fixed per level
        for (const auto& child : children)
            if (auto match = std::dynamic_pointer_cast<T>(child)) return match;
        for (const auto& child : children) {
            if (auto* group = dynamic_cast<const vexel::DisplayGroup*>(child.get())) {
                if (auto match = getRecursiveChildByType<T>(group)) return match;
            }
        }
        return nullptr;
    }

    /// The first node of that name below the container (direct children first, then each
    /// child's subtree in order); none for a missing container.
    static std::shared_ptr<vexel::DisplayNode> getDescendantByName(const vexel::DisplayGroup* container,
                                                                   const std::string& name);
    /// Sets the touchable flag of the node and its descendants; a named child whose name
    /// holds "TEXT" keeps its flag, and so does everything below it.
    static void setTouchableRecursive(vexel::DisplayNode* node, bool flag);
    /// The product of the scales of the node and its ancestors up to (not including) the
    /// ancestor, or up to the root; (1, 1) for no node.
    static vexel::Point getScaleRecursive(const vexel::DisplayNode* node,
                                          const vexel::DisplayNode* ancestor = nullptr);
    /// A point of the source's space in the target's space (the display-list stage's without one).
    static vexel::Point fromOneCoordinateSpaceToAnother(vexel::Point point, const vexel::DisplayNode* source,
                                                        const vexel::DisplayNode* target = nullptr);
    /// Kept for callers that once rounded sizes; does nothing.
    static void correctSizesInt(vexel::DisplayNode* node) {}
    /// The renderer snapshots are drawn with; set by the start-up once the window exists.
    static inline vexel::SdlPainter* painter = nullptr;
    /// The whole display-list stage drawn at scale 1 on its background colour, opaque, the
    /// size of the stage; nothing without a renderer or a stage.
    static std::optional<vexel::PixelBuffer> screenShot();
    /// The node drawn at scale 1 into a new picture the size of its bounds, over the given
    /// ARGB fill (transparent white by default). `flag` is kept for callers and has no effect.
    static std::optional<vexel::PixelBuffer> copyAsBitmapData(vexel::DisplayNode* node, bool flag = true,
                                                              uint32_t fillArgb = 0x00FFFFFF);
    /// A display image of copyAsBitmapData's picture.
    static std::shared_ptr<vexel::ImageNode> copyAsImage(vexel::DisplayNode* node, bool flag = true,
                                                         uint32_t fillArgb = 0x00FFFFFF);
    /// Debugging aid: from now on a touch that begins on a node while Ctrl is held traces the
    /// node's parents and blinks it (a red cover, three times over 1,250 ms).
    static void initStageClick();
    /// The blink of initStageClick on its own.
    static void blink(const std::shared_ptr<vexel::DisplayNode>& target);
    /// Stops listening and forgets the last trace, for tests.
    static void resetForTests();
    /// The trace of the last node initStageClick picked.
    static const std::string& lastTrace() { return lastTrace_; }
    /// A forest of the nodes and their ancestors, one labelled line per node, for a debugging
    /// console: "<index>" for given nodes, the node's type, its name in quotes, (x, y),
    /// [width, height], {scaleX, scaleY} and "(+)" when touchable, "(-)" when not.
    static std::string traceParentsTree(const std::vector<const vexel::DisplayNode*>& nodes);

private:
    static void blinkStep(const std::weak_ptr<vexel::DisplayNode>& target,
                          const std::shared_ptr<vexel::DisplayNode>& cover, int count);
    static inline vexel::Subscription stageClicks_;
    static inline std::string lastTrace_;
};

}  // namespace nestora
