/*
 * Fills in the options for a headless window, creates it and prints the renderer it got, so that a
 * test's log tells what drew its pictures.
 */
#include "tests/support/HeadlessWindow.h"

#include <cstdlib>
#include <iostream>

namespace nestora::test {

std::unique_ptr<vexel::Window> openHeadlessWindow(int width, int height, std::string& why, int designWidth,
                                                  int designHeight) {
    vexel::WindowOptions options;
    options.headless = true;
    // When the variable is not set, the renderer choice that the options start with stays.
    if (const char* r = std::getenv("TEST_RENDERER")) options.renderer = r;
    options.width = width;
    options.height = height;
    // A design size of zero or less follows the window, each side on its own: 768 x 1024 with a
    // design width of 384 alone gives a stage of 384 x 1024.
    options.designWidth = designWidth > 0 ? designWidth : width;
    options.designHeight = designHeight > 0 ? designHeight : height;
    auto window = vexel::Window::create(options, &why);
    if (window) std::cout << "[ renderer ] " << window->rendererName() << std::endl;
    return window;
}

}  // namespace nestora::test
