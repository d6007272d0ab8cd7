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

/// The same for a row of parts wider than a 4:3 window: shrinks the inner container so that
/// `layoutWidth` layout units fit the window's width.
void fitLandscapeWidth(vexel::DisplayNode& inner, double layoutWidth);

}  // namespace nestora
