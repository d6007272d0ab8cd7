#pragma once
// Touchability of a whole display subtree.

namespace vexel {
class DisplayNode;
}

namespace nestora {

/// Sets `touchable` on the node and on everything inside it: a layout part's pictures and
/// labels then answer (or ignore) touches as the part does.
void setTouchableTree(vexel::DisplayNode& node, bool touchable);

}  // namespace nestora
