/*
 * Sets the flag on a node and, when it is a DisplayGroup, recurses into its children; other nodes
 * end the recursion.
 */
#include "game/gui/utils/TouchableTree.h"

#include "vexel/display/DisplayGroup.h"

namespace nestora {

void setTouchableTree(vexel::DisplayNode& node, bool touchable) {
    node.setTouchable(touchable);
    if (auto* group = dynamic_cast<vexel::DisplayGroup*>(&node))
        for (const auto& child : group->children()) setTouchableTree(*child, touchable);
}

}  // namespace nestora
