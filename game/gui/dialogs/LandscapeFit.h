#pragma once
// Fitting a tall dialog into a landscape window.

namespace vexel {
class DisplayNode;
}

namespace nestora {

/// In a landscape window, shrinks a dialog's inner container (already at the dialog scale) so
/// that `layoutHeight` layout units fit the window's height. The dialog scale sizes a landscape
/// layout for the window's width, which leaves a portrait-shaped column of parts taller than the
/// window. Portrait windows and the browser layouts are left as they are.
void fitLandscapeHeight(vexel::DisplayNode& inner, double layoutHeight);

}  // namespace nestora
