#pragma once
// A hidden offscreen window for tests that draw (no display server needed).

#include <memory>
#include <string>

#include "vexel/platform/Window.h"

namespace nestora::test {

/// An offscreen window of the given size and stage size; nullptr with `why` set when this
/// machine has no renderer at all (tests then skip).
std::unique_ptr<vexel::Window> openHeadlessWindow(int width, int height, std::string& why,
                                                  int designWidth = 0, int designHeight = 0);

}  // namespace nestora::test
